#include "traymenu/EditFavs.h"

#include "core/Texts.h"
#include "platform/MenuView.h"

#include <QFileDialog>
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
const QString kPlaylistPatterns = QStringLiteral(" (*.m3u *.m3u8 *.pls *.xspf)");

QString fileDialog(QWidget* parent, bool save, const QString& filter)
{
    if (!save)
        return QFileDialog::getOpenFileName(parent, {}, {}, filter);
    QFileDialog dialog(parent, {}, {}, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("m3u"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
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
    Command4 = new QPushButton(QStringLiteral("Export..."), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command5 = new QPushButton(QStringLiteral("Import..."), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    chooseFile_ = fileDialog;
    filter_ = QStringLiteral("Playlists") + kPlaylistPatterns;

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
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
    connect(Command4, &QPushButton::clicked, this, [this] { exportChosen(); });
    connect(Command5, &QPushButton::clicked, this, [this] { importChosen(); });
}

void EditFavs::fill(const std::vector<Station>& entries)
{
    ListView1->clear();
    removed_.clear();
    for (const Station& entry : entries)
        addRow(entry);
    Command1->setEnabled(false);
}

void EditFavs::refill(const std::vector<Station>& entries)
{
    std::vector<Station> gone = removed_;
    ListView1->clear();
    for (const Station& entry : entries) {
        const auto removed = std::find(gone.begin(), gone.end(), entry);
        if (removed != gone.end())
            gone.erase(removed);
        else
            addRow(entry);
    }
    updateRemoveButton();
}

void EditFavs::addRow(const Station& entry)
{
    auto* item = new QTreeWidgetItem(ListView1, {entry.caption});
    item->setData(0, kTagRole, entry.address);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

void EditFavs::exportChosen()
{
    const QString path = chooseFile_(this, true, filter_);
    if (!path.isEmpty())
        emit exportRequested(path, rows());
}

void EditFavs::importChosen()
{
    const QString path = chooseFile_(this, false, filter_);
    if (!path.isEmpty())
        emit importRequested(path);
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
    ListView1->setAccessibleName(texts[TextId::Favorites]);
    Command1->setText(MenuView::displayText(texts[TextId::OrganizerRemove]));
    Command2->setText(MenuView::displayText(texts[TextId::Ok]));
    Command3->setText(MenuView::displayText(texts[TextId::Cancel]));
    Command4->setText(MenuView::displayText(texts[TextId::OrganizerExport]));
    Command5->setText(MenuView::displayText(texts[TextId::OrganizerImport]));
    filter_ = texts[TextId::PlaylistFiles] + kPlaylistPatterns;
}
