#include "platform/ModalDialog.h"

#include "core/NestedLoops.h"

#include <QDialog>
#include <QPointer>

int execModal(QDialog& dialog)
{
    QPointer<QDialog> guard(&dialog);
    NestedLoopScope scope([guard] {
        if (QDialog* waiting = guard.data())
            waiting->reject();
    });
    if (!scope.mayEnter())
        return QDialog::Rejected;
    return dialog.exec();
}
