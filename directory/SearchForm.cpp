#include "directory/SearchForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/ModalDialog.h"
#include "resources/Resources.h"
#include "skin/AccessibleButton.h"
#include "skin/PictureButton.h"
#include "skin/SkinModule.h"

namespace {
constexpr int kSkinImage = 3;
constexpr int kFaceNormal = 101;
} // namespace

SearchForm::SearchForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QString::fromLatin1(kProductName));
    setModal(true);
    Picture1 = new QLabel(this);
    Picture1->setPixmap(imageListPicture(kSkinImage));
    applySkin(this, Picture1);

    Label3 = new ElidedLabel(QStringLiteral("Search"), this);
    Label3->setGeometry(22, 12, 200, 22);
    QFont heading = Label3->font();
    heading.setBold(true);
    Label3->setFont(heading);
    Label2 = new ElidedLabel(QStringLiteral("Search for..."), this);
    Label2->setGeometry(22, 44, 292, 20);
    Text1 = new QLineEdit(this);
    Text1->setGeometry(22, 68, 292, 24);
    connect(Text1, &QLineEdit::returnPressed, this, &QDialog::accept);

    Picture2 = new PictureButton(QStringLiteral("OK"), this);
    Picture2->setGeometry(70, 110, 77, 25);
    Label1 = Picture2->captionLabel();
    connect(Picture2, &PictureButton::released, this, &QDialog::accept);
    Picture3 = new PictureButton(QStringLiteral("Cancel"), this);
    Picture3->setGeometry(189, 110, 77, 25);
    Label5 = Picture3->captionLabel();
    connect(Picture3, &PictureButton::released, this, &QDialog::reject);
    for (PictureButton* face : {Picture2, Picture3})
        face->showFace(kFaceNormal);
}

SearchForm::~SearchForm() = default;

QString SearchForm::askForTerm()
{
    Text1->setFocus();
    return execModal(*this) == QDialog::Accepted ? Text1->text() : kCancelledTerm;
}

void SearchForm::done(int result)
{
    for (PictureButton* face : {Picture2, Picture3})
        face->showFace(kFaceNormal);
    QDialog::done(result); // hides the window and ends the modal wait
}

void SearchForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

void SearchForm::applyTexts(const Texts& texts)
{
    Label3->setText(texts[TextId::Search]);
    Label2->setText(texts[TextId::SearchFor]);
    describeForAccessibility(this, texts[TextId::Search], texts[TextId::SearchWindowHelp]);
    describeForAccessibility(Text1, texts[TextId::SearchFor], texts[TextId::SearchWindowHelp]);
    describeForAccessibility(Picture2, Label1->text(), texts[TextId::SearchOkHelp]);
    describeForAccessibility(Picture3, Label5->text(), texts[TextId::SearchCancelHelp]);
}
