// The settings dialog's pages: the controls of each page, laid out.
#include "settings/Form2.h"

#include "platform/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Designed pixel size of the window (6405 by 5460 twips); page frames at
// 2760 by 120 twips from the top left.
constexpr int kWidth = 427;
constexpr int kHeight = 364;
constexpr int kMargin = 8;
constexpr int kPageListWidth = 168;
constexpr int kPageLeft = 184;
constexpr int kButtonRowHeight = 28;
constexpr int kComboPopupWidth = 133; // 2000 twips

const QString kNotYet = QStringLiteral("not yet");

QToolButton* arrow(QWidget* parent, Qt::ArrowType type, const char* name)
{
    auto* image = new QToolButton(parent);
    image->setArrowType(type);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(18, 12);
    image->setFocusPolicy(Qt::NoFocus);
    return image;
}

// A numeric field with its up and down arrows beside it.
QHBoxLayout* numberRow(QLineEdit* field, QToolButton* up, QToolButton* down)
{
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* row = new QHBoxLayout;
    field->setFixedWidth(60);
    row->addWidget(field);
    row->addLayout(arrows);
    row->addStretch();
    return row;
}

} // namespace

void Form2::buildPages()
{
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setFixedWidth(kPageListWidth);
    for (int i = 0; i < 5; ++i)
        List2->addItem(QString());
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));

    buildProgramPage();
    buildPlayerPage();
    buildGenrePage();
    buildOwnEntriesPage();
    buildSystrayPage();
    pages_[0] = Frame3;
    pages_[1] = Frame4;
    pages_[2] = Frame2;
    pages_[3] = Frame5;
    pages_[4] = Frame6;
    layOut();
}

void Form2::layOut()
{
    // The designed size is where the window starts; a language whose texts
    // need more room makes it grow. Every page keeps its room while hidden,
    // so that the window does not change size from page to page.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setHorizontalSpacing(kPageLeft - kMargin - kPageListWidth);
    grid->setVerticalSpacing(kMargin + 2); // pages 310 high at the designed size
    grid->addWidget(List2, 0, 0);
    for (QGroupBox* page : pages_) {
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        page->setSizePolicy(policy);
        grid->addWidget(page, 0, 1);
    }
    for (QGroupBox* page : pages_)
        measureWhileHidden(page);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kMargin);
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setRowMinimumHeight(1, kButtonRowHeight);
    growForWrappedLines(this);
    resize(kWidth, kHeight);
    grid->activate();
}

void Form2::buildProgramPage()
{
    Frame3 = new QGroupBox(this);
    Check1 = new QCheckBox(Frame3);
    Check2 = new QCheckBox(Frame3);
    Check4 = new QCheckBox(Frame3);
    Check3 = new QCheckBox(Frame3);
    Frame1 = new QGroupBox(Frame3);
    ic1 = new QComboBox(Frame1);
    ic1->setObjectName(QStringLiteral("ic1"));
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setMinimumHeight(2 * Label2->fontMetrics().lineSpacing() + 2); // room for a long author line
    auto* language = new QVBoxLayout(Frame1);
    language->setContentsMargins(8, 4, 8, 4);
    language->addWidget(ic1);
    language->addWidget(Label2);
    Label7 = new QLabel(Frame3);
    Text1 = new QLineEdit(Frame3);
    Image1 = arrow(Frame3, Qt::UpArrow, "Image1");
    Image2 = arrow(Frame3, Qt::DownArrow, "Image2");
    Label3 = new QLabel(Frame3);
    Text2 = new QLineEdit(Frame3);
    Image4 = arrow(Frame3, Qt::UpArrow, "Image4");
    Image3 = arrow(Frame3, Qt::DownArrow, "Image3");

    auto* page = new QVBoxLayout(Frame3);
    page->setSpacing(3);
    for (QWidget* box : {static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2),
                         static_cast<QWidget*>(Check4), static_cast<QWidget*>(Check3),
                         static_cast<QWidget*>(Frame1)})
        page->addWidget(box);
    page->addWidget(Label7);
    page->addLayout(numberRow(Text1, Image1, Image2));
    page->addWidget(Label3);
    page->addLayout(numberRow(Text2, Image4, Image3));
    page->addStretch();
}

void Form2::buildPlayerPage()
{
    Frame4 = new QGroupBox(this);
    for (QRadioButton*& option : Option1)
        option = new QRadioButton(Frame4);
    Text3 = new QLineEdit(Frame4);
    Text3->setObjectName(QStringLiteral("Text3"));
    Command5 = new QPushButton(QStringLiteral("-"), Frame4);
    Command5->setFixedWidth(28);
    Label12 = new QLabel(Frame4);
    LabelPlayerNote = new QLabel(Frame4);
    LabelPlayerNote->setWordWrap(true);
    LabelPlayerNote->setStyleSheet(QStringLiteral("color: #b00000;"));
    Check5 = new QCheckBox(QStringLiteral("Show Player on Startup"), Frame4);

    auto* page = new QVBoxLayout(Frame4);
    page->addWidget(Option1[0]);
    page->addWidget(Option1[1]);
    auto* command = new QHBoxLayout;
    command->addWidget(Text3);
    command->addWidget(Command5);
    page->addLayout(command);
    page->addWidget(Label12);
    page->addWidget(LabelPlayerNote);
    page->addWidget(Option1[2]);
    page->addSpacing(12);
    page->addWidget(Check5);
    page->addStretch();
}

void Form2::buildGenrePage()
{
    Frame2 = new QGroupBox(this);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    Command1 = new QPushButton(Frame2);
    Command2 = new QPushButton(Frame2);
    auto* page = new QVBoxLayout(Frame2);
    page->addWidget(List1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    page->addLayout(buttons);
}

void Form2::buildOwnEntriesPage()
{
    Frame5 = new QGroupBox(this);
    ListView1 = new QTreeWidget(Frame5);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("URL")});
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnHidden(1, true);
    ListView1->header()->setStretchLastSection(true);
    Command6 = new QPushButton(Frame5);
    Command7 = new QPushButton(Frame5);
    Command8 = new QPushButton(Frame5);
    auto* page = new QVBoxLayout(Frame5);
    page->addWidget(ListView1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command6);
    buttons->addWidget(Command7);
    buttons->addWidget(Command8);
    page->addLayout(buttons);
}

void Form2::buildSystrayPage()
{
    Frame6 = new QGroupBox(this);
    Label4 = new QLabel(Frame6);
    Label4->setObjectName(QStringLiteral("Label4"));
    Combo1 = new QComboBox(Frame6);
    Label5 = new QLabel(Frame6);
    Combo2 = new QComboBox(Frame6);
    for (QComboBox* box : {Combo1, Combo2}) {
        for (int i = 0; i < 3; ++i)
            box->addItem(QString());
        box->view()->setMinimumWidth(kComboPopupWidth);
    }
    Label6 = new QLabel(QStringLiteral("Normal Icon"), Frame6);
    Text4 = new QLineEdit(Frame6);
    Command9 = new QPushButton(QStringLiteral("-"), Frame6);
    Label9 = new QLabel(QStringLiteral("Working Icon"), Frame6);
    Text5 = new QLineEdit(Frame6);
    Command10 = new QPushButton(QStringLiteral("-"), Frame6);
    for (QWidget* notYet : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Text4),
                            static_cast<QWidget*>(Label9), static_cast<QWidget*>(Text5)})
        notYet->setToolTip(kNotYet);
    for (QPushButton* browse : {Command9, Command10})
        browse->setFixedWidth(28);

    auto* page = new QVBoxLayout(Frame6);
    page->addWidget(Label4);
    page->addWidget(Combo1);
    page->addWidget(Label5);
    page->addWidget(Combo2);
    page->addSpacing(12);
    for (auto [label, field, button] : {std::tuple{Label6, Text4, Command9}, std::tuple{Label9, Text5, Command10}}) {
        page->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(button);
        page->addLayout(row);
    }
    page->addStretch();
    Label4->installEventFilter(this);
    Label4->setMouseTracking(true);
}
