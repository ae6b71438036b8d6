#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "core/SiteConfig.h"
#include "platform/MenuView.h"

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
    siteConfig().directoryApi = DirectoryApi::Page;
    siteConfig().timeoutSeconds = 5;
    download_ = std::make_unique<RecordingDownloader>(siteConfig().timeoutSeconds);
    audio_.onSetUp = [this] { loadSteps_.append(tray_.isAdded() ? "audio after icon" : "audio"); };
}

void TrayMenuTest::TearDown()
{
    form_.reset();
}

Form1& TrayMenuTest::loadForm()
{
    form_.reset();
    form_ = std::make_unique<Form1>(Form1Services{*download_, shell_, messages_, clock_, audio_, tray_});
    QObject::connect(&tray_, &TrayIcon::mouseMessage, form_.get(), &Form1::trayCallback);
    QObject::connect(form_.get(), &Form1::languageStepReached, form_.get(), [this] {
        loadSteps_.append(form_->menus.subfavs->count() == 3 ? "language" : "language late");
    });
    QObject::connect(form_.get(), &Form1::loadStepsDone, form_.get(),
                     [this] { loadSteps_.append(QStringLiteral("splash")); });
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

void TrayMenuTest::addStations(MenuModel& menu, const std::vector<std::pair<QString, QString>>& stations)
{
    for (const auto& [caption, tag] : stations)
        menu.append(caption, tag);
}

void TrayMenuTest::click(MenuModel& menu, int index)
{
    form_->menus.action(&menu, index)->trigger();
}
