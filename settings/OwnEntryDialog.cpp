#include "settings/OwnEntryDialog.h"

#include "core/ListLine.h"
#include "core/Texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

OwnEntryDialog::OwnEntryDialog(QTreeWidget& list, int titleId, QWidget* parent)
    : QDialog(parent), list_(list), titleId_(titleId)
{
    setModal(true);
    Label1 = new QLabel(this);
    Text1 = new QLineEdit(this);
    Label2 = new QLabel(this);
    Text2 = new QLineEdit(this);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    Text1->setMinimumWidth(320);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 2, 0, 1, 2);

    applyTexts(Texts{});
    Command1->setEnabled(false);
    Command1->setDefault(true);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(Text2, &QLineEdit::textChanged, this, &OwnEntryDialog::updateOkButton);
    connect(Command1, &QPushButton::clicked, this, [this] {
        confirm();
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void OwnEntryDialog::applyTexts(const Texts& texts)
{
    setWindowTitle(texts[titleId_]);
    Label1->setText(texts[TextId::EntryTitle]);
    Label2->setText(texts[TextId::StreamUrl]);
    Text1->setAccessibleName(texts[TextId::EntryTitle]);
    Text2->setAccessibleName(texts[TextId::StreamUrl]);
    Command1->setText(texts[TextId::Ok]);
    Command2->setText(texts[TextId::Cancel]);
}

void OwnEntryDialog::updateOkButton()
{
    // The list files take http and https addresses only: another one would
    // be left out of special.dat, so it cannot be confirmed.
    Command1->setEnabled(!Text1->text().isEmpty() && isListAddress(Text2->text()));
}

bool OwnEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == Text1 || watched == Text2))
        updateOkButton();
    return QDialog::eventFilter(watched, event);
}

Form5::Form5(QTreeWidget& list, QWidget* parent) : OwnEntryDialog(list, TextId::AddOwnEntryTitle, parent)
{
    setObjectName(QStringLiteral("Form5"));
}

void Form5::confirm()
{
    auto* row = new QTreeWidgetItem(&list_, {Text1->text(), Text2->text()});
    row->setToolTip(1, kStreamUrlTip);
    list_.setCurrentItem(row);
    row->setSelected(true);
}

Form6::Form6(QTreeWidget& list, QWidget* parent) : OwnEntryDialog(list, TextId::EditEntryTitle, parent)
{
    setObjectName(QStringLiteral("Form6"));
}

void Form6::fill(const QString& title, const QString& address)
{
    Text1->setText(title);
    Text2->setText(address); // counts as a change: the OK rule runs
}

void Form6::confirm()
{
    if (QTreeWidgetItem* row = list_.currentItem()) {
        row->setText(0, Text1->text());
        row->setText(1, Text2->text());
    }
}
