#include "about/Form3.h"

#include "core/Constants.h"
#include "core/Constants.h"
#include "core/Texts.h"
#include "platform/DesktopShell.h"
#include "resources/Resources.h"
#include "skin/AccessibleButton.h"
#include "skin/PictureButton.h"
#include "skin/SkinModule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {
constexpr int kButtonTop = 300;

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// A label that opens a page: no text of its own when it lies over the picture.
QLabel* makeLink(QWidget* parent, const QString& text, const QRect& geometry)
{
    QLabel* link = makeLabel(parent, text, geometry);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}
} // namespace

Form3::Form3(const Texts& texts, AboutLinks links, DesktopShell& shell, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), links_(std::move(links)), shell_(shell)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QString::fromLatin1(kProductName));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(imageListPicture(kAboutSkin));
    applySkin(this, Picture1);

    Label3 = makeLabel(this, QString::fromLatin1(kProductName) + u' ' + versionText(), QRect(110, 24, 360, 32));
    QFont heading = Label3->font();
    heading.setBold(true);
    heading.setPointSize(16);
    Label3->setFont(heading);

    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(28, 104, 434, 124);
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #e8e2d8; }"));
    Text1->setPlainText(texts[TextId::AboutText].replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));

    Label1 = makeLink(this, QString(), QRect(12, 6, 92, 64));
    basslab = makeLink(this, QString(), QRect(376, 228, 100, 56));
    Label5 = makeLink(this, QStringLiteral("Station lists from the Tunelark station directory"), QRect(28, 242, 340, 20));
    Label6 = makeLink(this, QStringLiteral("Made by Velquor"), QRect(28, 264, 340, 20));
    for (QLabel* line : {Label5, Label6})
        line->setStyleSheet(QStringLiteral("color: #f0a040; text-decoration: underline;"));

    Picture4 = makeButton(texts[TextId::AboutDonate], 28);
    Picture3 = makeButton(texts[TextId::AboutUpdates], 206);
    Picture2 = makeButton(texts[TextId::AboutOk], 385);
    Label7 = Picture4->captionLabel();
    Label4 = Picture3->captionLabel();
    Label2 = Picture2->captionLabel();
    describeForAccessibility(this, texts[TextId::About], texts[TextId::AboutWindowHelp]);
    Text1->setAccessibleName(texts[TextId::About]);
    describeForAccessibility(Picture4, texts[TextId::AboutDonate], texts[TextId::AboutDonateHelp]);
    describeForAccessibility(Picture3, texts[TextId::AboutUpdates], texts[TextId::AboutUpdatesHelp]);
    describeForAccessibility(Picture2, texts[TextId::AboutOk], texts[TextId::AboutOkHelp]);
    connect(Picture4, &PictureButton::released, this, [this] { shell_.open(links_.donationAddress()); });
    connect(Picture3, &PictureButton::released, this, [this] { openUpdatePage(); });
    connect(Picture2, &PictureButton::released, this, [this] { resetFacesAndHide(); });

    for (QLabel* control : {Label1, Label5, basslab, Label6, Label3})
        control->installEventFilter(this);
    // In the middle of the screen, clear of the tray along its edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

PictureButton* Form3::makeButton(const QString& caption, int x)
{
    auto* button = new PictureButton(caption, this);
    button->setGeometry(x, kButtonTop, 77, 25);
    button->showFace(kButtonNormal);
    return button;
}

void Form3::resetFacesAndHide()
{
    for (PictureButton* button : {Picture2, Picture3, Picture4})
        button->showFace(kButtonNormal);
    hide();
}

void Form3::openUpdatePage()
{
    for (PictureButton* button : {Picture2, Picture3, Picture4})
        button->showFace(kButtonNormal);
    shell_.open(links_.updateAddress(versionText()));
    hide();
}

void Form3::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label3 && event->type() == QEvent::MouseButtonPress) {
        dragWindow(this);
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    if (watched == Label1 || watched == Label5)
        shell_.open(links_.directoryHome);
    else if (watched == basslab)
        shell_.open(links_.audioHome);
    else if (watched == Label6)
        shell_.open(links_.makerHome);
    else
        return QWidget::eventFilter(watched, event);
    return true;
}
