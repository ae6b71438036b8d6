// The texts of the main form's menus and windows, as the translation sets
// them; the settings dialog.
#include "traymenu/Form1.h"

#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "directory/ReloadForm.h"
#include "directory/SearchForm.h"
#include "platform/MenuView.h"
#include "settings/LanguageFile.h"
#include "settings/Translation.h"
#include "traymenu/EditFavs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
void setActionText(QAction* action, const QString& text)
{
    action->setText(MenuView::displayText(text));
}
} // namespace

void Form1::applyTexts(const Texts& texts)
{
    texts_ = texts; // the directory client and the reload read theirs from here
    MenuTree& m = menus;
    setActionText(m.genremenu->menuAction(), texts[TextId::Genres]);
    for (int i = 0; i < kSearchGenre; ++i)
        m.mgenre->setCaption(i, texts[TextId::FirstGenre + i]);
    m.mgenre->setCaption(kSearchGenre, texts[TextId::Search]);
    for (int i = 0; i < kGenreCount; ++i) {
        MenuModel& stations = *m.subgenre[size_t(i)];
        stations.setCaption(stations.lastIndex(), texts[i == kSearchGenre ? TextId::NewSearch : TextId::Reload]);
    }
    setActionText(m.mgenreall, texts[TextId::ReloadAll]);
    setActionText(m.mgenrefavs, texts[TextId::Favorites]);
    m.subfavs->setCaption(0, texts[TextId::AddActualSelection]);
    m.subfavs->setCaption(1, texts[TextId::OrganizeFavorites]);
    setActionText(m.mnubitrate, texts[TextId::Bandwidth]);
    for (int i = 0; i < kBandwidthCount; ++i)
        m.subbit->setCaption(i, texts[TextId::FirstBandwidth + i]);
    setActionText(m.mnusetup, texts[TextId::Settings]);
    setActionText(m.mnuabout, texts[TextId::About]);
    setActionText(m.mnuquit, texts[TextId::Quit]);
    setActionText(m.mgenrespecial, texts[TextId::Own]);
    setActionText(m.mnuplayer->menuAction(), texts[TextId::Player]);
    setActionText(m.subplayerplay, texts[TextId::Play]);
    setActionText(m.subplayerstop, texts[TextId::Stop]);
    setActionText(m.mnurecordstream, texts[TextId::Record]);
    setActionText(m.mnuplayerwindow, texts[TextId::OpenWindow]);
    setActionText(m.subplayerstream, texts[TextId::SelectStream]);
    setActionText(m.mnuplayervolume, texts[TextId::Volume]);

    SearchForm& search = directorySearch_->form();
    search.Label3->setText(texts[TextId::Search]);
    search.Label2->setText(texts[TextId::SearchFor]);
    if (reloadform_) {
        reloadform_->Label1->setText(texts[TextId::ReloadAllHeading]);
        reloadform_->Label4->setText(texts[TextId::ReloadCancel]);
    }
    if (editfavs_) {
        editfavs_->setWindowTitle(texts[TextId::OrganizerTitle]);
        editfavs_->Command1->setText(MenuView::displayText(texts[TextId::OrganizerRemove]));
        editfavs_->Command2->setText(MenuView::displayText(texts[2002]));
        editfavs_->Command3->setText(MenuView::displayText(texts[2003]));
    }
    settingsDialog().applyTexts(texts);
    translatableWindows_.applyTexts(texts);
}

Form2& Form1::settingsDialog()
{
    if (!form2_) {
        form2_ = std::make_unique<Form2>(*this);
        // The close command destroys the window; "Settings" builds a new one.
        connect(form2_.get(), &Form2::closedBySystem, this, [this] {
            if (form2_)
                form2_.release()->deleteLater();
        });
    }
    return *form2_;
}

void Form1::runLanguageStep()
{
    const QString& language = globals().language;
    if (isLanguageConfigured(language)) {
        applyLanguage(language, texts_, *this);
        return;
    }
    Form2& settings = settingsDialog();
    settings.Label2->clear();
    settings.fillGenreList();
}
