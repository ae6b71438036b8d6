#pragma once
// The progress window of "Reload all": a frameless skinned window on top of
// the others that shows the genre being loaded and offers Cancel. Loaded
// hidden at start and only shown and hidden afterwards.

#include <QWidget>

#include "core/TranslatableWindow.h"
#include "directory/GenreReload.h"
#include "skin/ElidedLabel.h"

class QLabel;
class PictureButton;

class ReloadForm : public QWidget, public GenreReload::ProgressWindow, public TranslatableWindow {
    Q_OBJECT
public:
    // Registers itself as the run's progress window.
    explicit ReloadForm(GenreReload& reload, QWidget* parent = nullptr);
    ~ReloadForm() override;

    // GenreReload::ProgressWindow
    void prepareForRun() override;
    void showWindow() override;
    void hideWindow() override;
    void setProgressLine(const QString& text) override;
    void showAborted(const QString& status) override;

    // The heading and the caption on Cancel.
    void applyTexts(const Texts& texts) override;

    // Controls, named as the language step knows them.
    QLabel* Picture1 = nullptr; // skin picture
    // Lines on the fixed picture: what does not fit ends in "…".
    ElidedLabel* Label1 = nullptr; // heading
    ElidedLabel* Label2 = nullptr; // progress line
    QLabel* Label3 = nullptr;   // product name
    ElidedLabel* Label5 = nullptr; // status line
    PictureButton* Picture2 = nullptr; // Cancel
    ElidedLabel* Label4 = nullptr;         // caption on Cancel

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GenreReload& reload_;
};
