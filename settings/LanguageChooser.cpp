#include "settings/LanguageChooser.h"

#include "core/Globals.h"

Form4::Form4(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tunelark INFO"));
}

void Form4::showModal()
{
    // Until the language list exists, the only choice is the built-in English.
    globals().language = QStringLiteral("0");
}
