#pragma once
// A loaded main form over a temporary user and installation folder, with the
// directory pointed at a fixture server on 127.0.0.1, message boxes and menu
// pop-ups recorded instead of shown, and station starts recorded.

#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "tests/support/FixtureHttpServer.h"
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
    static void addStations(MenuArray& menu, const std::vector<std::pair<QString, QString>>& stations);
    // A click on element index, the way the menu reports it.
    static void click(MenuArray& menu, int index);

    QTemporaryDir dir_;
    FixtureHttpServer server_;
    std::unique_ptr<Form1> form_;
    QStringList messages_;
    QStringList started_;
    std::vector<QMenu*> popped_;
    bool recordStarts_ = true;
    QStringList loadSteps_;
    int audioReleases_ = 0;
};
