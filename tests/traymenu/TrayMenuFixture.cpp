#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "core/SiteConfig.h"
#include "platform/MenuArray.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "tests/traymenu/ShellRecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>

void TrayMenuTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    globals() = Globals{};
    globals().userFolder = dir_.path() + QStringLiteral("/user");
    globals().installationFolder = dir_.path() + QStringLiteral("/install");
    QDir().mkpath(globals().dataFolder());
    QDir().mkpath(globals().installationDataFolder());
    siteConfig() = SiteConfig{};
    siteConfig().directory = server_.baseAddress();
    siteConfig().timeoutSeconds = 5;
    shellCalls() = ShellCalls{};
    setMessageSink([this](const QString& text, const QString&, MessageIcon) { messages_.append(text); });
}

void TrayMenuTest::TearDown()
{
    form_.reset();
    setMessageSink({});
}

Form1& TrayMenuTest::loadForm()
{
    form_.reset();
    form_ = std::make_unique<Form1>();
    if (recordStarts_)
        form_->stationStarter = [this](const QString& url) { started_.append(url); };
    form_->popupMenu = [this](QMenu* menu) { popped_.push_back(menu); };
    // The engine's set-up ends the process when no engine is installed.
    form_->audioSetUp = [this] { loadSteps_.append(form_->trayIcon().isAdded() ? "audio after icon" : "audio"); };
    form_->applyLanguage = [this] { loadSteps_.append(form_->subfavs->count() == 3 ? "language" : "language late"); };
    form_->closeSplash = [this] { loadSteps_.append(QStringLiteral("splash")); };
    form_->audioRelease = [this] { ++audioReleases_; };
    form_->load();
    return *form_;
}

QString TrayMenuTest::userData(const QString& name) const
{
    return globals().dataFolder() + u'/' + name;
}

QString TrayMenuTest::installData(const QString& name) const
{
    return globals().installationDataFolder() + u'/' + name;
}

void TrayMenuTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray TrayMenuTest::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TrayMenuTest::addStations(MenuArray& menu, const std::vector<std::pair<QString, QString>>& stations)
{
    for (const auto& [caption, tag] : stations)
        menu.append(caption, tag);
}

void TrayMenuTest::click(MenuArray& menu, int index)
{
    menu.action(index)->trigger();
}
