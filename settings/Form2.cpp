#include "settings/Form2.h"

#include "core/Constants.h"
#include "core/DirectoryModels.h"
#include "core/FileOps.h"
#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/ListEdits.h"
#include "core/ListLine.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "core/TextFile.h"
#include "platform/ModalDialog.h"
#include "settings/Autostart.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageList.h"
#include "settings/OwnEntryDialog.h"
#include "settings/PlayerCommand.h"
#include "settings/SettingsValues.h"
#include "settings/Translation.h"
#include "skin/SkinModule.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>


namespace {

const QString kRestartNotice = QStringLiteral("Please Restart the Program!");
const QString kStartAtLogin = QStringLiteral("Start at login");
const QString kSpecialsFile = QStringLiteral("special.dat");
// A sender holds the lock for one read and one rename: OK waits no longer.
constexpr int kSpecialsLockWaitMs = 3000;
// The file line a row of the own entries came from.
constexpr int kOriginRole = Qt::UserRole;

QString userSpecialsFile()
{
    return globals().dataFolder() + u'/' + kSpecialsFile;
}

QString shippedSpecialsFile()
{
    return globals().installationDataFolder() + u'/' + kSpecialsFile;
}

// The own entries' file as it is now: the user's, else the installation's.
ListRead specialsNow()
{
    return readListWithFallback(userSpecialsFile(), shippedSpecialsFile());
}

// Page list entries whose own built-in text differs from their frame's.
struct PageEntry {
    int textId;
    const char* builtIn;
};
constexpr PageEntry kPageEntries[5] = {
    {TextId::ProgramSettings, "Program Settings"}, {TextId::PlayerSettings, "Player Settings"},
    {TextId::VisibleGenres, "Genre Selection"},     {TextId::OwnEntries, "Own Entrys"},
    {TextId::TrayIconSettings, "Systray Settings"}};

// The text of id, or the element's own built-in text while the table's
// built-in stands.
QString textOr(const Texts& texts, int id, const QString& ownBuiltIn)
{
    const QString text = texts[id];
    return text == Texts::builtIn(id) ? ownBuiltIn : text;
}

// A button's or box's caption: "&" shown, not taken as a mnemonic.
QString shown(const QString& text)
{
    QString doubled = text;
    return doubled.replace(u'&', QStringLiteral("&&"));
}

class QtStepTimer : public StepTimer {
public:
    QtStepTimer() { timer_.setSingleShot(true); }
    void start(int ms, std::function<void()> tick) override
    {
        timer_.disconnect();
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start(ms);
    }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

Form2::Form2(Host& host, DirectoryModels& models, StepTimer* stepTimer, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), models_(models),
      ownTimer_(stepTimer ? nullptr : std::make_unique<QtStepTimer>()),
      timer_(stepTimer ? *stepTimer : *ownTimer_)
{
    setObjectName(QStringLiteral("Form2"));
    autostartExecutable = QCoreApplication::applicationFilePath();
    askYesNo = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(kMessageTitle), text,
                        QMessageBox::Yes | QMessageBox::No, this);
        openDialog_ = &box;
        return execModal(box) == QMessageBox::Yes;
    };
    tell = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok, this);
        openDialog_ = &box;
        box.exec();
    };
    pickFile = [this](const FileRequest& request) {
        QFileDialog dialog(this, QString(), request.startAt, request.filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        openDialog_ = &dialog;
        return execModal(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    runEntryDialog = [](QDialog& dialog) { execModal(dialog); };

    buildPages();
    setTexts(Texts{});
    connectControls();
    loadFromGlobals();
    fillGenreList();
}

Form2::~Form2() = default;

template <typename Wait>
auto Form2::waitForUser(QDialog* dialog, Wait wait)
{
    if (dialog)
        openDialog_ = dialog;
    ++waitingForUser_;
    const auto answer = wait();
    --waitingForUser_;
    openDialog_ = nullptr;
    if (ownEntriesRefreshDue_ && !isWaitingForUser())
        refreshOwnEntries();
    return answer;
}

void Form2::connectControls()
{
    connect(List2, &QListWidget::currentRowChanged, this, &Form2::selectPage);
    connect(Command3, &QPushButton::clicked, this, &Form2::applySettings);
    connect(Command4, &QPushButton::clicked, this, &Form2::cancel);
    connect(ic1, &QComboBox::currentIndexChanged, this, &Form2::languageSelected);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form2::leftSelected);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &Form2::rightSelected);
    connect(Command1, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < List1->count(); ++i)
            List1->item(i)->setCheckState(Qt::Checked);
        List1->setCurrentRow(0);
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < List1->count(); ++i)
            List1->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(Command6, &QPushButton::clicked, this, &Form2::newEntry);
    connect(Command7, &QPushButton::clicked, this, &Form2::removeEntry);
    connect(Command8, &QPushButton::clicked, this, &Form2::editEntry);
    connect(ListView1, &QTreeWidget::itemClicked, this, &Form2::updateEntryButtons);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &Form2::updateEntryButtons);
    connect(Command5, &QPushButton::clicked, this, [this] { browse(Text3, true); });
    connect(Command9, &QPushButton::clicked, this, [this] { browse(Text4, false); });
    connect(Command10, &QPushButton::clicked, this, [this] { browse(Text5, false); });
    connect(Text3, &QLineEdit::textChanged, this, &Form2::updatePlayerNote);
    for (QRadioButton* option : Option1)
        connect(option, &QRadioButton::toggled, this, &Form2::updatePlayerNote);
    for (QLineEdit* field : {Text1, Text2})
        field->installEventFilter(this);

    const auto text1 = [this] { return Text1->text(); };
    const auto text2 = [this] { return Text2->text(); };
    const auto setText1 = [this](const QString& text) { Text1->setText(text); };
    const auto setText2 = [this](const QString& text) { Text2->setText(text); };
    maxentryUp_ = std::make_unique<ArrowRepeat>(timer_, kMaxentryUp, text1, setText1);
    maxentryDown_ = std::make_unique<ArrowRepeat>(timer_, kMaxentryDown, text1, setText1);
    maxcharUp_ = std::make_unique<ArrowRepeat>(timer_, kMaxcharUp, text2, setText2);
    maxcharDown_ = std::make_unique<ArrowRepeat>(timer_, kMaxcharDown, text2, setText2);
    connectArrow(Image1, *maxentryUp_);
    connectArrow(Image2, *maxentryDown_);
    connectArrow(Image4, *maxcharUp_);
    connectArrow(Image3, *maxcharDown_);
}

void Form2::connectArrow(QToolButton* image, ArrowRepeat& repeat)
{
    connect(image, &QToolButton::pressed, this, [&repeat] { repeat.press(); });
    connect(image, &QToolButton::released, this, [&repeat] { repeat.release(); });
}

void Form2::loadFromGlobals()
{
    fillLanguageBox(ic1, listLanguages(userLanguageFolder()));
    List2->setCurrentRow(0);
    selectPage(0);
    showSettingsInForce();
}

void Form2::showSettingsInForce()
{
    const Globals& g = globals();
    Check1->setChecked(g.showsplash == 1);
    Check2->setChecked(g.showreloadallwindow.toDouble() != 0);
    Check4->setChecked(g.reloadonstartup == 1);
    Check3->setChecked(autostartEntryExists());
    Option1[std::clamp(g.player, 0, 2)]->setChecked(true);
    Text3->setText(g.playerpath);
    // No file of the configured language: the built-in texts are in force.
    showConfiguredLanguage(true);
    Combo1->setCurrentIndex(std::clamp(g.leftmouse, 0, 2));
    leftSelected(Combo1->currentIndex());
    Combo2->setCurrentIndex(std::clamp(g.rightmouse, 0, 2));
    rightSelected(Combo2->currentIndex());
    Check5->setChecked(g.playerstart == 1);
    showGenresAndNumbers();
    loadOwnEntries();
}

void Form2::showConfiguredLanguage(bool builtInWhenMissing)
{
    int configured = languageBoxIndex(ic1, globals().language);
    if (configured < 0 && builtInWhenMissing)
        configured = languageBoxIndex(ic1, kBuiltInLanguageKey);
    if (configured >= 0) {
        const QSignalBlocker quiet(ic1);
        ic1->setCurrentIndex(configured);
    }
}

void Form2::showGenresAndNumbers()
{
    for (int i = 0; i < kGenreCount && i < List1->count(); ++i)
        List1->item(i)->setCheckState(models_.mgenre->isVisible(i) ? Qt::Checked : Qt::Unchecked);
    Text1->setText(models_.maxentry);
    Text2->setText(QString::number(globals().maxchar));
}

void Form2::applyTexts(const Texts& texts)
{
    setTexts(texts);
    // The entry dialogs take the texts too: created hidden when there is
    // none, they show them at their next opening.
    if (!form5_)
        form5_ = std::make_unique<Form5>(*ListView1, this);
    if (!form6_)
        form6_ = std::make_unique<Form6>(*ListView1, this);
    form5_->applyTexts(texts);
    form6_->applyTexts(texts);
    fillGenreList();
    showLanguageAuthor(globals().language);
}

void Form2::setTexts(const Texts& texts)
{
    setWindowTitle(texts[TextId::SettingsTitle]);
    Command3->setText(shown(texts[TextId::Ok]));
    Command4->setText(shown(texts[TextId::Cancel]));
    Command1->setText(shown(texts[TextId::SelectAll]));
    Command2->setText(shown(texts[TextId::SelectNone]));
    Check1->setText(shown(texts[TextId::ShowSplash]));
    Check2->setText(shown(texts[TextId::ShowReloadAllWindow]));
    Check3->setText(shown(textOr(texts, TextId::StartAtLogin, kStartAtLogin)));
    Frame1->setTitle(shown(texts[TextId::Language]));
    Label7->setText(texts[TextId::MaximumEntries]);
    Frame2->setTitle(shown(texts[TextId::VisibleGenres]));
    Label3->setText(texts[TextId::MaximumLineLength]);
    Check4->setText(shown(texts[TextId::ReloadOnStartup]));
    Frame3->setTitle(shown(texts[TextId::ProgramSettings]));
    Frame4->setTitle(shown(texts[TextId::PlayerSettings]));
    Option1[0]->setText(shown(texts[TextId::DefaultPlayer]));
    Option1[1]->setText(shown(texts[TextId::SelectPlayer]));
    Label12->setText(texts[TextId::PlayerFileUsage]);
    Option1[2]->setText(shown(texts[TextId::InternalPlayer]));
    Frame5->setTitle(shown(texts[TextId::OwnEntries]));
    Command6->setText(shown(texts[TextId::NewEntry]));
    Command7->setText(shown(texts[TextId::RemoveEntry]));
    Command8->setText(shown(texts[TextId::EditEntry]));
    Frame6->setTitle(shown(texts[TextId::TrayIconSettings]));
    List2->setAccessibleName(texts[TextId::SettingsTitle]);
    List1->setAccessibleName(texts[TextId::VisibleGenres]);
    ListView1->setAccessibleName(texts[TextId::OwnEntries]);
    for (QComboBox* box : {Combo1, Combo2}) {
        for (int i = 0; i < 3; ++i)
            box->setItemText(i, texts[TextId::FirstTrayAction + i]);
    }
    Label4->setText(texts[TextId::LeftMouseButton]);
    Label5->setText(texts[TextId::RightMouseButton]);
    for (int i = 0; i < 5; ++i)
        List2->item(i)->setText(textOr(texts, kPageEntries[i].textId, QLatin1String(kPageEntries[i].builtIn)));
}

void Form2::fillGenreList()
{
    List1->clear();
    for (int i = 0; i < kGenreCount; ++i) {
        auto* entry = new QListWidgetItem(models_.mgenre->caption(i), List1);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(models_.mgenre->isVisible(i) ? Qt::Checked : Qt::Unchecked);
    }
}

void Form2::showLanguageAuthor(const QString& name)
{
    if (const std::optional<QString> line = languageAuthorLine(name))
        Label2->setText(*line);
}

void Form2::selectPage(int page)
{
    if (page < 0 || page > 4)
        return;
    for (QGroupBox* frame : pages_)
        frame->hide();
    pages_[page]->show();
    if (page == 3)
        updateEntryButtons();
}

void Form2::open()
{
    showGenresAndNumbers();
    showConfiguredLanguage();
    languageLineAtOpen_ = Label2->text();
    List1->setCurrentRow(0);
    Check3->setChecked(autostartEntryExists());
    refreshOwnEntries();
    show();
    raise();
    activateWindow();
}

void Form2::applySettings()
{
    SettingsValues values;
    values.showSplash = Check1->isChecked();
    values.showReloadAllWindow = Check2->isChecked();
    values.reloadOnStartup = Check4->isChecked();
    for (int i = 0; i < List1->count(); ++i)
        values.visibleGenres.push_back(List1->item(i)->checkState() == Qt::Checked);
    values.languageKey = languageBoxKey(ic1, ic1->currentIndex());
    values.maxentry = Text1->text();
    values.maxchar = Text2->text();
    for (int i = 0; i < 3 && values.playerOption < 0; ++i)
        if (Option1[i]->isChecked())
            values.playerOption = i;
    values.playerCommand = Text3->text();
    values.leftChoice = leftChoice;
    values.rightChoice = rightChoice;
    values.playerStartsShown = Check5->isChecked();

    updatePlayerNote();
    applySettingsValues(values, globals(), models_,
                        {[this] { applyLanguage(globals().language, host_.texts(), host_); },
                         [this] {
                             if (ownEntriesChanged == 1)
                                 writeOwnEntries();
                         }});
    setAutostart(Check3->isChecked(), autostartExecutable);
    hide();
}

void Form2::writeOwnEntries()
{
    // The edits go onto the file as it is now, under the lock of its other
    // writers; a failure keeps the old file and the edits, marked as changed
    // for the next OK.
    const MergeResult merged = mergeIntoListFile(userSpecialsFile(), shippedSpecialsFile(), ownEntryEdits(),
                                                 readSpecialLine, OtherLines::Keep, kSpecialsLockWaitMs);
    if (merged.outcome == MergeOutcome::Written) {
        showOwnEntries({rowsOfLines(merged.lines, readSpecialLine), {}});
        ownEntriesChanged = 0;
    } else {
        const QString why = merged.outcome == MergeOutcome::Locked ? QStringLiteral("another program is writing it")
                            : merged.outcome == MergeOutcome::Unreadable ? QStringLiteral("it cannot be read")
                                                                         : QStringLiteral("it cannot be written");
        waitForUser(nullptr, [&] {
            tell(QStringLiteral("Tunelark could not save the own entries in %1: %2.\n"
                                "Your changes stay in the list; OK saves them again.")
                     .arg(userSpecialsFile(), why));
            return true;
        });
    }
    host_.specialreloaded();
}

void Form2::cancel()
{
    // Every page back to the settings in force: the next OK applies only
    // what is entered after this.
    showSettingsInForce();
    Label2->setText(languageLineAtOpen_);
    hide();
}

void Form2::loadOwnEntries()
{
    showOwnEntries({rowsOfLines(specialsNow().lines, readSpecialLine), {}});
    ownEntriesChanged = 0;
}

void Form2::refreshOwnEntries()
{
    // Rows under an open entry dialog stay until it is answered.
    if (isWaitingForUser()) {
        ownEntriesRefreshDue_ = true;
        return;
    }
    ownEntriesRefreshDue_ = false;
    const ListRead file = specialsNow();
    if (file.status != ReadStatus::Unreadable) // the rows shown stay rather than vanish
        showOwnEntries(rebaseEdits(file.lines, ownEntryEdits(), readSpecialLine));
}

ListEdits Form2::ownEntryEdits() const
{
    ListEdits edits;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(i);
        edits.rows.push_back({row->text(0), row->text(1), row->data(0, kOriginRole).toString()});
    }
    edits.removed = removedOwnEntries_;
    return edits;
}

void Form2::showOwnEntries(const ListEdits& edits)
{
    const QTreeWidgetItem* current = ListView1->currentItem();
    const bool wasSelected = current && current->isSelected();
    const ListRow focused = current ? ListRow{current->text(0), current->text(1),
                                              current->data(0, kOriginRole).toString()}
                                    : ListRow{};
    ListView1->clear();
    for (const ListRow& entry : edits.rows) {
        auto* row = new QTreeWidgetItem(ListView1, {entry.title, entry.address});
        row->setData(0, kOriginRole, entry.origin);
        row->setToolTip(1, kStreamUrlTip);
        if (current && entry == focused && !ListView1->currentItem()) {
            ListView1->setCurrentItem(row);
            row->setSelected(wasSelected);
        }
    }
    removedOwnEntries_ = edits.removed;
    updateEntryButtons();
}

void Form2::updateEntryButtons()
{
    const QTreeWidgetItem* focused = ListView1->currentItem();
    const bool enabled = ListView1->topLevelItemCount() > 0 && focused && focused->isSelected();
    Command7->setEnabled(enabled);
    Command8->setEnabled(enabled);
}


void Form2::closeOpenDialogs()
{
    if (QDialog* dialog = openDialog_.data())
        dialog->reject();
}

void Form2::newEntry()
{
    const int before = ListView1->topLevelItemCount();
    if (!form5_)
        form5_ = std::make_unique<Form5>(*ListView1, this);
    waitForUser(form5_.get(), [&] {
        runEntryDialog(*form5_);
        return true;
    });
    form5_.reset();
    if (ListView1->topLevelItemCount() != before)
        ownEntriesChanged = 1;
    updateEntryButtons();
}

void Form2::removeEntry()
{
    QTreeWidgetItem* focused = ListView1->currentItem();
    if (ListView1->topLevelItemCount() > 0 && focused && focused->isSelected() &&
        waitForUser(nullptr, [&] { return askYesNo(host_.texts()[TextId::DeleteEntry]); })) {
        if (const QString origin = focused->data(0, kOriginRole).toString(); !origin.isEmpty())
            removedOwnEntries_.append(origin);
        delete focused;
        ownEntriesChanged = 1;
    }
    updateEntryButtons();
}

void Form2::editEntry()
{
    QTreeWidgetItem* focused = ListView1->currentItem();
    if (ListView1->topLevelItemCount() > 0 && focused) {
        if (!form6_)
            form6_ = std::make_unique<Form6>(*ListView1, this);
        const QString title = focused->text(0);
        const QString address = focused->text(1);
        form6_->fill(title, address);
        waitForUser(form6_.get(), [&] {
            runEntryDialog(*form6_);
            return true;
        });
        form6_.reset();
        // A cancelled or unchanged edit is no change: the next OK leaves the file alone.
        if (focused->text(0) != title || focused->text(1) != address)
            ownEntriesChanged = ownEntryEdits().any(readSpecialLine) ? 1 : 0;
    }
    updateEntryButtons();
}

void Form2::languageSelected(int index)
{
    const QString key = languageBoxKey(ic1, index);
    if (key != kBuiltInLanguageKey && !userLanguageFile(key).isEmpty())
        showLanguageAuthor(key);
    else
        Label2->setText(kRestartNotice);
}

void Form2::leftSelected(int index)
{
    leftChoice = std::max(index, 0);
    if (leftChoice != 0)
        Combo2->setCurrentIndex(0);
}

void Form2::rightSelected(int index)
{
    rightChoice = std::max(index, 0);
    if (rightChoice != 0)
        Combo1->setCurrentIndex(0);
}

void Form2::checkNumericField(QLineEdit* field)
{
    if (field == Text1) {
        if (!readNumber(Text1->text()))
            Text1->setText(models_.maxentry);
    } else if (field == Text2) {
        int value = 0;
        if (!fitsShort(Text2->text(), &value))
            Text2->setText(QString::number(globals().maxchar));
    }
}

void Form2::browse(QLineEdit* field, bool forPlayer)
{
    FileRequest request;
    if (forPlayer) {
        const QString program = playerProgram(field->text());
        request.startAt = program.isEmpty() ? QStringLiteral("/usr/bin") : program;
        request.filter = QStringLiteral("All files (*)");
    } else {
        request.startAt = FileExists(field->text()) ? field->text() : globals().installationFolder;
        request.filter = QStringLiteral("Icon files (*.png *.svg *.ico);;All files (*)");
    }
    const QString picked = waitForUser(nullptr, [&] { return pickFile(request); });
    if (!picked.isEmpty())
        field->setText(QFileInfo(picked).absoluteFilePath());
}

QString Form2::playerNote() const
{
    return LabelPlayerNote->text();
}

void Form2::updatePlayerNote()
{
    QString note;
    if (Option1[1]->isChecked() && playerProgram(Text3->text()).isEmpty()) {
        const QString word = playerCommandWord(Text3->text());
        note = word.isEmpty() ? QStringLiteral("No player command: the default player is used.")
                              : QStringLiteral("\"%1\" names no program: the default player is used.").arg(word);
    }
    LabelPlayerNote->setText(note);
    LabelPlayerNote->setVisible(!note.isEmpty());
}

void Form2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == Text1 || watched == Text2))
        checkNumericField(static_cast<QLineEdit*>(watched));
    else if (watched == Label4 && event->type() == QEvent::MouseMove &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
        dragWindow(this);
    return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closedBySystem();
}
