#include "about/AboutDialog.h"

#include "about/Form3.h"

AboutDialog::AboutDialog(const Texts& texts, AboutLinks links, DesktopShell& shell)
    : texts_(texts), links_(std::move(links)), shell_(shell)
{
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::show()
{
    if (!form_) {
        form_ = std::make_unique<Form3>(texts_, links_, shell_);
        ++loads_;
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
}

void AboutDialog::unload()
{
    form_.reset();
}
