#pragma once
// The search genre (19): its submenu's click handler and the search window
// that asks for the term. The window is loaded on first use and afterwards
// only hidden, so the term typed last stays in its entry field.

#include <QString>
#include <memory>

class DirectoryClient;
struct DirectoryModels;
class MenuModel;
class SearchForm;
class Texts;
class TranslatableWindows;

class DirectorySearch {
public:
    // What the main form gives the search.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void subgenroutine(MenuModel& menu, int index) = 0; // the shared click routine
        virtual void setNormalIcon() = 0;
    };

    // models: the search genre's submenu is clicked there. The search window
    // takes texts when it is loaded and joins the translation of windows.
    DirectorySearch(Host& host, DirectoryClient& client, const DirectoryModels& models, const Texts& texts,
                    TranslatableWindows& windows);
    ~DirectorySearch();

    // Handler of subgenre20's clicks: "New Search" asks for a term (modal);
    // unless the search was cancelled (searchTerm "-") the click goes on to
    // subgenroutine; then the normal tray icon.
    void searchMenuClicked(int index);

    // The search window, loaded on first use.
    SearchForm& form();

private:
    Host& host_;
    DirectoryClient& client_;
    const DirectoryModels& models_;
    const Texts& texts_;
    TranslatableWindows& windows_;
    std::unique_ptr<SearchForm> form_;
};
