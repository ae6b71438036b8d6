#pragma once
// Message boxes with an OK button. Callable from any thread: a box asked for
// on another thread is shown on the user-interface thread while the caller
// waits for it to close.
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

// Tests route messages here instead of the screen; an empty function restores boxes.
using MessageSink = std::function<void(const QString& text, const QString& title, MessageIcon icon)>;
void setMessageSink(MessageSink sink);
