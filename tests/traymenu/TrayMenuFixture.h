#pragma once
// A loaded main form over a temporary user and installation folder, with the
// directory pointed at a fixture server on 127.0.0.1, and services that
// record message boxes, menu pop-ups, station starts and what was handed to
// the desktop instead of doing it.

#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/MenuModel.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TestServices.h"
#include "traymenu/Form1.h"

class TrayMenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new, loaded main form (replacing an earlier one).
    Form1& loadForm();
    Form1& form() { return *form_; }

    QString userData(const QString& name) const;
    QString installData(const QString& name) const;
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

    // Appends stations (caption, tag) to a station submenu.
    static void addStations(MenuModel& menu, const std::vector<std::pair<QString, QString>>& stations);
    // A click on element index, the way the menu reports it.
    void click(MenuModel& menu, int index);
    // The action showing element index of a menu of the form.
    QAction* action(MenuModel* menu, int index) { return form_->menus.action(menu, index); }

    QTemporaryDir dir_;
    FixtureHttpServer server_;
    std::unique_ptr<RecordingDownloader> download_;
    RecordingShell shell_;
    RecordingMessages messages_;
    FixedClock clock_;
    RecordingAudio audio_;
    RecordingTray tray_;
    std::unique_ptr<Form1> form_;
    // Station starts: the playlist addresses the form asked for.
    const QStringList& started() const { return download_->started; }
    QStringList loadSteps_;
};
