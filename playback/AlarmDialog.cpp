#include "playback/AlarmDialog.h"

#include "core/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {
constexpr int kAddressRole = Qt::UserRole;
}

AlarmDialog::AlarmDialog(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("alarmform"));
    chkAlarm = new QCheckBox(this);
    lblTime = new QLabel(this);
    timeEdit = new QTimeEdit(this);
    timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    lblTime->setBuddy(timeEdit);
    lblFavorite = new QLabel(this);
    cboFavorite = new QComboBox(this);
    cboFavorite->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblFavorite->setBuddy(cboFavorite);
    lblNoFavorites = new QLabel(this);
    lblNoFavorites->setWordWrap(true);
    cmdOk = new QPushButton(this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(chkAlarm, 0, 0, 1, 2);
    grid->addWidget(lblTime, 1, 0);
    grid->addWidget(timeEdit, 1, 1);
    grid->addWidget(lblFavorite, 2, 0);
    grid->addWidget(cboFavorite, 2, 1);
    grid->addWidget(lblNoFavorites, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(chkAlarm, &QCheckBox::toggled, this, &AlarmDialog::showUsable);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        hide();
        emit accepted(chosen());
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);
    applyTexts(Texts());
}

void AlarmDialog::open(const AlarmSetting& setting, const std::vector<Station>& favorites)
{
    cboFavorite->clear();
    bool listed = false;
    for (const Station& favorite : favorites) {
        cboFavorite->addItem(favorite.title, favorite.address);
        listed = listed || (favorite.address == setting.address && favorite.title == setting.title);
    }
    if (!listed && !setting.address.isEmpty())
        cboFavorite->insertItem(0, setting.title, setting.address);
    const int index = cboFavorite->findData(setting.address, kAddressRole);
    cboFavorite->setCurrentIndex(std::max(index, 0));
    timeEdit->setTime(setting.time);
    chkAlarm->setChecked(setting.on && cboFavorite->count() > 0);
    showUsable();
    show();
    raise();
    activateWindow();
}

AlarmSetting AlarmDialog::chosen() const
{
    AlarmSetting setting;
    setting.time = timeEdit->time();
    setting.title = cboFavorite->currentText();
    setting.address = cboFavorite->currentData(kAddressRole).toString();
    setting.on = chkAlarm->isChecked() && !setting.address.isEmpty();
    return setting;
}

void AlarmDialog::applyTexts(const Texts& texts)
{
    setWindowTitle(texts[TextId::AlarmTitle]);
    chkAlarm->setText(texts[TextId::AlarmOn]);
    lblTime->setText(texts[TextId::AlarmTime]);
    lblFavorite->setText(texts[TextId::AlarmFavorite]);
    lblNoFavorites->setText(texts[TextId::AlarmNoFavorites]);
    cmdOk->setText(texts[TextId::Ok]);
    cmdCancel->setText(texts[TextId::Cancel]);
}

void AlarmDialog::showUsable()
{
    const bool any = cboFavorite->count() > 0;
    chkAlarm->setEnabled(any);
    lblNoFavorites->setVisible(!any);
    timeEdit->setEnabled(chkAlarm->isChecked());
    cboFavorite->setEnabled(chkAlarm->isChecked());
}
