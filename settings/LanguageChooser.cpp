#include "settings/LanguageChooser.h"

#include "core/Constants.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "resources/Resources.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageList.h"
#include "platform/ModalDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChooserCaptions previewCaptions(ChooserCaptions shownNow, const QString& path)
{
    readLanguageFile(path, [&](const QString& key, const QString& text) {
        if (key == u"0002")
            shownNow.frame1 = text;
        else if (key == u"0003")
            shownNow.label1 = QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        else if (key == u"0004")
            shownNow.frame2 = text;
        return true;
    });
    return shownNow;
}

Form4::Form4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Tunelark INFO"));
    setWindowIcon(trayIconResource(kNormalTrayIcon));

    Label2 = new QLabel(QString::fromLatin1(kProductName), this);
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 6);
    Label2->setFont(heading);

    Frame1 = new QGroupBox(Texts::builtIn(TextId::FirstStart), this);
    Picture1 = new QLabel(Frame1);
    Picture1->setPixmap(trayIconResource(kNormalTrayIcon).pixmap(48, 48));
    Label1 = new QLabel(Texts::builtIn(TextId::FindOnSystray), Frame1);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(240);
    auto* first = new QHBoxLayout(Frame1);
    first->addWidget(Picture1);
    first->addWidget(Label1, 1);

    Frame2 = new QGroupBox(Texts::builtIn(TextId::SelectLanguage), this);
    ic1 = new QComboBox(Frame2);
    ic1->setObjectName(QStringLiteral("ic1"));
    auto* language = new QVBoxLayout(Frame2);
    language->addWidget(ic1);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    // The window takes the size its texts need, the greeting's wrapped lines
    // included, also when a preview changes them while it is open.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label2);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);

    savedCaptions_ = captions();
    fillLanguageBox(ic1, listLanguages(userLanguageFolder()));
    connect(ic1, &QComboBox::currentIndexChanged, this, &Form4::previewEntry);
    connect(Command1, &QPushButton::clicked, this, &Form4::confirm);
}

void Form4::showModal()
{
    execModal(*this);
}

ChooserCaptions Form4::captions() const
{
    return {Frame1->title(), Label1->text(), Frame2->title()};
}

void Form4::show(const ChooserCaptions& captions)
{
    Frame1->setTitle(captions.frame1);
    Label1->setText(captions.label1);
    Frame2->setTitle(captions.frame2);
}

void Form4::previewEntry(int index)
{
    const QString key = languageBoxKey(ic1, index);
    if (key == kBuiltInLanguageKey) {
        show(savedCaptions_);
        return;
    }
    const QString path = userLanguageFile(key);
    if (path.isEmpty()) {
        globals().language = QStringLiteral("0"); // the file has gone
        return;
    }
    show(previewCaptions(captions(), path));
}

void Form4::confirm()
{
    const QString key = languageBoxKey(ic1, ic1->currentIndex());
    globals().language = key.isEmpty() || key == kBuiltInLanguageKey ? QStringLiteral("0") : key;
    accept();
}
