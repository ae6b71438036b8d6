#include "directory/ReloadForm.h"

#include <QLabel>
#include <QMouseEvent>

#include "core/Globals.h"
#include "core/Texts.h"
#include "resources/Resources.h"
#include "skin/AccessibleButton.h"
#include "skin/PictureButton.h"
#include "skin/SkinModule.h"

namespace {
constexpr int kSkinImage = 2;
constexpr int kFaceNormal = 101;

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new Label(text, parent);
    label->setGeometry(geometry);
    return label;
}
} // namespace

ReloadForm::ReloadForm(GenreReload& reload, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), reload_(reload)
{
    setWindowTitle(QString::fromLatin1(kProductName));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(imageListPicture(kSkinImage));
    applySkin(this, Picture1);

    Label3 = makeLabel(this, QString::fromLatin1(kProductName), QRect(24, 14, 200, 22));
    QFont heading = Label3->font();
    heading.setBold(true);
    Label3->setFont(heading);
    Label1 = makeLabel<ElidedLabel>(this, QStringLiteral("Reload Entrys for all Genres"), QRect(24, 52, 343, 22));
    Label2 = makeLabel<ElidedLabel>(this, QString(), QRect(24, 88, 343, 22));
    Label5 = makeLabel<ElidedLabel>(this, QString(), QRect(24, 118, 343, 22));

    Picture2 = new PictureButton(QStringLiteral("Cancel"), this);
    Picture2->setGeometry(157, 156, 77, 25);
    Picture2->showFace(kFaceNormal);
    Label4 = Picture2->captionLabel();
    connect(Picture2, &PictureButton::released, this, [this] { reload_.cancel(); });

    for (QLabel* label : {static_cast<QLabel*>(Label1), static_cast<QLabel*>(Label2), Label3})
        label->installEventFilter(this);
    reload_.setProgressWindow(this);
}

ReloadForm::~ReloadForm()
{
    reload_.setProgressWindow(nullptr);
}

void ReloadForm::prepareForRun()
{
    Label5->clear();
    Picture2->setEnabled(true);
    Label4->setEnabled(true);
    Picture2->showFace(kFaceNormal);
}

void ReloadForm::showWindow()
{
    show();
    raise();
}

void ReloadForm::hideWindow()
{
    hide();
}

void ReloadForm::setProgressLine(const QString& text)
{
    Label2->setText(text);
}

void ReloadForm::showAborted(const QString& status)
{
    Picture2->setEnabled(false);
    Label4->setEnabled(false);
    Label5->setText(status);
}

void ReloadForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

bool ReloadForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragWindow(this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReloadForm::applyTexts(const Texts& texts)
{
    Label1->setText(texts[TextId::ReloadAllHeading]);
    Label4->setText(texts[TextId::ReloadCancel]);
    describeForAccessibility(this, texts[TextId::ReloadAllHeading], texts[TextId::ReloadWindowHelp]);
    describeForAccessibility(Picture2, texts[TextId::ReloadCancel], texts[TextId::ReloadCancelHelp]);
}
