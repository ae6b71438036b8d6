#pragma once
// Shared pieces of the directory tests: generated directory pages, a stand-in
// for the main form, a temporary user folder and a message recorder.

#include <QByteArray>
#include <QList>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>

#include "core/Globals.h"
#include "directory/DirectoryClient.h"
#include "directory/DirectorySearch.h"
#include "directory/PageDirectory.h"
#include "directory/GenreReload.h"
#include "core/GenreTable.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "platform/HttpDownload.h"
#include "platform/MenuView.h"
#include "platform/MessageBox.h"
#include "tests/directory/DirectoryPages.h"
#include "tests/support/OwnedDirectoryModels.h"
#include "tests/support/FixtureHttpServer.h"

#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace directory_test {

// Request target of a genre query (bandwidth 0, 20 entries) and of a search.
inline QString genreTarget(const QString& key)
{
    return QStringLiteral("/directory/index.phtml?sgenre=%1&maxbitrate=999&numresult=20").arg(key);
}
inline QString searchTarget(const QString& encodedTerm)
{
    return QStringLiteral("/directory/index.phtml?s=%1&maxbitrate=999&numresult=20").arg(encodedTerm);
}

// A temporary user folder in the globals for one test.
class ScopedUserFolder {
public:
    ScopedUserFolder() : saved_(globals())
    {
        globals().userFolder = dir_.path();
        globals().maxchar = 50;
        globals().showreloadallwindow = QStringLiteral("1");
    }
    ~ScopedUserFolder() { globals() = saved_; }
    ScopedUserFolder(const ScopedUserFolder&) = delete;
    ScopedUserFolder& operator=(const ScopedUserFolder&) = delete;

    QString cachePath(const QString& key) const { return globals().dataFolder() + u'/' + key + ".dat"; }

private:
    Globals saved_;
    QTemporaryDir dir_;
};

// Collects message boxes instead of showing them, "title|text" each.
class MessageRecorder : public Messages {
public:
    void show(const QString& text, const QString& title, MessageIcon) override { messages.append(title + u'|' + text); }
    QStringList messages;
};

// The main form as the directory client, the reload run and the search see it:
// the models it hands down and the service they report through.
class FakeMainForm : public OwnedDirectoryModels, public DirectoryHost, public DirectorySearch::Host {
public:
    explicit FakeMainForm(const QString& baseAddress, int timeoutSeconds = 10)
        : FakeMainForm([&baseAddress](Downloader&) { return std::make_unique<PageDirectory>(baseAddress); },
                       timeoutSeconds)
    {
    }
    FakeMainForm(const QString& baseAddress, Messages* reports) : FakeMainForm(baseAddress) { messages = reports; }
    FakeMainForm(const std::function<std::unique_ptr<DirectorySource>(Downloader&)>& makeSource, Messages* reports)
        : FakeMainForm(makeSource)
    {
        messages = reports;
    }
    // A form whose directory client asks the source that makeSource gives for the download.
    explicit FakeMainForm(const std::function<std::unique_ptr<DirectorySource>(Downloader&)>& makeSource,
                          int timeoutSeconds = 10)
        : download(timeoutSeconds), client(*this, download, texts, models, makeSource(download))
    {
        for (int i = 0; i < kGenreCount; ++i) {
            menus[static_cast<size_t>(i)] = std::make_unique<QMenu>();
            views[static_cast<size_t>(i)] =
                std::make_unique<MenuView>(stationMenu(i), menus[static_cast<size_t>(i)].get());
            const bool search = i == kSearchGenre;
            stationMenu(i).setCaption(0, search ? QStringLiteral("New Search") : QStringLiteral("Reload"));
            stationMenu(i).setTag(0, search ? QStringLiteral("search") : QStringLiteral("reload"));
        }
    }

    // DirectoryHost
    void setWorkingIcon() override { ++workingIcons; }
    void setNormalIcon() override { ++normalIcons; }
    void setFormCaption(const QString& caption) override { formCaptions.append(caption); }
    void report(const QString& message) override
    {
        if (messages)
            messages->show(message, QString::fromLatin1(kMessageTitle), MessageIcon::None);
    }

    // DirectorySearch::Host: the reload path of the click routine for "search",
    // any other item counts as a station start.
    void subgenroutine(MenuModel& menu, int index) override
    {
        clicked.append(index);
        if (menu.tag(index) == QStringLiteral("search")) {
            heads().open(kSearchGenre);
            client.queryDirectory(QStringLiteral("search"), menu, 0, false);
        }
    }

    MenuModel& stationMenu(int genre) { return models.stations(genre); }
    MenuModel& heads() { return *models.mgenre; }

    // The view showing a station submenu.
    MenuView& view(int genre) { return *views[static_cast<size_t>(genre)]; }

    HttpDownload download;
    Texts texts;
    DirectoryClient client;
    QStringList formCaptions;
    int workingIcons = 0;
    int normalIcons = 0;
    QList<int> clicked;
    Messages* messages = nullptr; // where reports go; none: dropped

private:
    std::array<std::unique_ptr<QMenu>, kGenreCount> menus;
    std::array<std::unique_ptr<MenuView>, kGenreCount> views;
};

// A user folder, a message recorder, the fixture server and a main form using it.
struct DirectoryServerSetup {
    ScopedUserFolder folder;
    MessageRecorder recorder;
    FixtureHttpServer server;
    FakeMainForm form{server.baseAddress(), &recorder};
};

// Captions and Tags of a submenu, "caption|tag" per element.
inline QStringList menuItems(const MenuModel& menu)
{
    QStringList items;
    for (int i = 0; i < menu.count(); ++i)
        items.append(menu.caption(i) + u'|' + menu.tag(i));
    return items;
}

} // namespace directory_test
