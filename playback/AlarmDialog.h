#pragma once
// "Alarm…": switches the alarm on or off and chooses its time of day and
// the favorite it plays. Not modal; "OK" hands the choice back, "Cancel"
// only hides the window.

#include <QWidget>
#include <vector>

#include "core/Station.h"
#include "core/TranslatableWindow.h"
#include "playback/AlarmSetting.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimeEdit;

class AlarmDialog : public QWidget, public TranslatableWindow {
    Q_OBJECT
public:
    explicit AlarmDialog(QWidget* parent = nullptr);

    // Shows setting, with the favorites to choose from (the alarm's own
    // station among them even when it is no favorite any more), and brings
    // the window up.
    void open(const AlarmSetting& setting, const std::vector<Station>& favorites);
    AlarmSetting chosen() const;

    void applyTexts(const Texts& texts) override;

    QCheckBox* chkAlarm = nullptr;
    QLabel* lblTime = nullptr;
    QTimeEdit* timeEdit = nullptr;
    QLabel* lblFavorite = nullptr;
    QComboBox* cboFavorite = nullptr;
    QLabel* lblNoFavorites = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    void accepted(const AlarmSetting& setting);

private:
    void showUsable();
};
