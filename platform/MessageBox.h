#pragma once
// Message boxes with an OK button. Callable from any thread: a box asked for
// on another thread is handed to the user-interface thread and the caller
// goes on at once. The shutdown closes every open box; after it no box shows.
//
// When the environment names TUNELARK_MESSAGE_LOG, every message is appended
// to that file as one line "title|text" (line breaks as \n) instead of being
// shown, so that scripted runs of the program never wait for a click.

#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { None, Stop, Exclamation, Information };

void showMessage(const QString& text, const QString& title, MessageIcon icon = MessageIcon::None,
                 QWidget* owner = nullptr);

// Closes every open box (their callers go on) and shows no box from now on.
void closeAllMessageBoxes();
// The shutdown's own last word: shown even after closeAllMessageBoxes.
void showFinalMessage(const QString& text, const QString& title, MessageIcon icon);

// The messages a part of the program shows, as a service it is handed.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const QString& text, const QString& title, MessageIcon icon) = 0;
};

// Message boxes over an owner window (showMessage).
class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    void show(const QString& text, const QString& title, MessageIcon icon) override
    {
        showMessage(text, title, icon, owner_);
    }

private:
    QWidget* owner_;
};

// Tests route messages here instead of the screen; an empty function restores boxes.
using MessageSink = std::function<void(const QString& text, const QString& title, MessageIcon icon)>;
void setMessageSink(MessageSink sink);
