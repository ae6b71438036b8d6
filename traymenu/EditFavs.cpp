#include "traymenu/EditFavs.h"

#include "core/Texts.h"
#include "platform/MenuView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTagRole = Qt::UserRole;
// Room beside the name column, 300 twips at 15 twips per pixel.
constexpr int kColumnMargin = 20;
} // namespace

EditFavs::EditFavs(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("editfavs"));
    setWindowTitle(QStringLiteral("Organize Favorites"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Name")});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setStretchLastSection(false);

    Command1 = new QPushButton(QStringLiteral("Remove"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
    resize(360, 300);

    connect(ListView1, &QTreeWidget::itemChanged, this, [this] { updateRemoveButton(); });
    connect(Command1, &QPushButton::clicked, this, [this] { removeCheckedRows(); });
    connect(Command2, &QPushButton::clicked, this, [this] { accept(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::hide);
}

void EditFavs::fill(const std::vector<Station>& entries)
{
    ListView1->clear();
    removed_.clear();
    for (const Station& entry : entries) {
        auto* item = new QTreeWidgetItem(ListView1, {entry.caption});
        item->setData(0, kTagRole, entry.address);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    Command1->setEnabled(false);
}

std::vector<Station> EditFavs::rows() const
{
    std::vector<Station> entries;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        entries.push_back({item->text(0), item->text(0), item->data(0, kTagRole).toString()});
    }
    return entries;
}

void EditFavs::updateRemoveButton()
{
    bool anyChecked = false;
    for (int i = 0; i < ListView1->topLevelItemCount() && !anyChecked; ++i)
        anyChecked = ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
    Command1->setEnabled(anyChecked);
}

void EditFavs::removeCheckedRows()
{
    for (int i = 0; i < ListView1->topLevelItemCount();) {
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked) {
            QTreeWidgetItem* row = ListView1->takeTopLevelItem(i);
            removed_.push_back({row->text(0), row->text(0), row->data(0, kTagRole).toString()});
            delete row;
        } else {
            ++i;
        }
    }
    updateRemoveButton();
}

void EditFavs::accept()
{
    const std::vector<Station> removed = std::move(removed_);
    removed_.clear();
    emit accepted(removed);
    hide();
}

void EditFavs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitNameColumn();
}

void EditFavs::fitNameColumn()
{
    ListView1->setColumnWidth(0, std::max(0, ListView1->width() - kColumnMargin));
}

void EditFavs::applyTexts(const Texts& texts)
{
    setWindowTitle(texts[TextId::OrganizerTitle]);
    Command1->setText(MenuView::displayText(texts[TextId::OrganizerRemove]));
    Command2->setText(MenuView::displayText(texts[TextId::Ok]));
    Command3->setText(MenuView::displayText(texts[TextId::Cancel]));
}
