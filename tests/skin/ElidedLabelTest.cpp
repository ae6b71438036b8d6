// Text lines of fixed size: a text that does not fit ends in "…" at a
// letter's boundary, whatever the script; the tool tip holds the whole text.
#include "skin/ElidedLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace {

const QChar kEllipsis(0x2026);

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct LineCase {
    const char* name;
    QString text;
};

class ElidedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ElidedLine, ShowsWholeLettersThatFitAndTheWholeTextAsToolTip)
{
    const QString text = GetParam().text;
    ElidedLabel line;
    line.resize(120, 16);
    line.setText(text);

    EXPECT_EQ(line.text(), text);
    EXPECT_EQ(line.toolTip(), text);
    const QString shown = line.shownText();
    EXPECT_LE(line.fontMetrics().horizontalAdvance(shown), line.contentsRect().width());
    if (line.fontMetrics().horizontalAdvance(text) <= line.contentsRect().width()) {
        EXPECT_EQ(shown, text);
        return;
    }
    ASSERT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
    const QString kept = shown.chopped(1);
    EXPECT_FALSE(kept.isEmpty());
    ASSERT_TRUE(text.startsWith(kept)) << shown.toStdString();
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(int(kept.size()));
    EXPECT_TRUE(letters.isAtBoundary()) << "cut inside a letter at " << kept.size();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ElidedLine,
    ::testing::Values(
        LineCase{"Short", QStringLiteral("Radio One")},
        LineCase{"Latin", QStringLiteral("Artist With A Long Name - A Song Title That Goes On And On")},
        LineCase{"Combining", repeated(QStringLiteral("e\u0301a\u0308o\u0302\u0323 "), 20)},
        LineCase{"Wide", repeated(QStringLiteral("東京の夜ラジオ"), 8)},
        LineCase{"Astral", repeated(QStringLiteral("\U0001F3B5\U0001F3B8 Lied "), 10)},
        LineCase{"Hangul", repeated(QStringLiteral("\u1100\u1161\u11A8 \uAC00\uB098\uB2E4 "), 10)}),
    [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

TEST(ElidedLabel, ShowsALineBreakAsASpaceAndAnEmptyTextWithoutToolTip)
{
    ElidedLabel line;
    line.resize(400, 16);
    line.setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(line.shownText(), QStringLiteral("one two"));
    line.clear();
    EXPECT_EQ(line.shownText(), QString());
    EXPECT_EQ(line.toolTip(), QString());
}

TEST(ElidedLabel, ShowsMoreOfTheTextWhenItGrows)
{
    ElidedLabel line(QStringLiteral("A Song Title That Goes On And On"));
    line.resize(60, 16);
    const QString narrow = line.shownText();
    line.resize(2000, 16);
    EXPECT_EQ(line.shownText(), line.text());
    EXPECT_LT(narrow.size(), line.text().size());
    EXPECT_LT(line.minimumSizeHint().width(), line.sizeHint().width());
}

TEST(ElidedLabel, PaintsWhatItShows)
{
    ElidedLabel line(QStringLiteral("A Song Title That Goes On And On"));
    QLabel plain;
    for (QLabel* label : {static_cast<QLabel*>(&line), &plain})
        label->resize(70, 16);
    plain.setText(line.shownText());
    QImage painted(line.size(), QImage::Format_ARGB32);
    QImage expected(line.size(), QImage::Format_ARGB32);
    line.render(&painted);
    plain.render(&expected);
    EXPECT_EQ(painted, expected);
}

} // namespace
