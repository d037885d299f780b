#include "mainwin/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

QToolButton* CaptionButton(const QString& objectName, const QString& glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(34, TitleBar::kHeight - 6);
    return button;
}

} // namespace

TitleBar::TitleBar(const QString& caption, QWidget* window) : QWidget(window), window_(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 3, 4, 3);
    layout->setSpacing(2);

    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbCaption"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    layout->addStretch();

    QToolButton* minimise = CaptionButton(QStringLiteral("btnMinimize"), QStringLiteral("–"), this);
    minimise->setToolTip(QStringLiteral("Minimize"));
    QToolButton* close =
        CaptionButton(QStringLiteral("btnCaptionClose"), QStringLiteral("✕"), this);
    close->setToolTip(QStringLiteral("Close"));
    layout->addWidget(minimise);
    layout->addWidget(close);
    connect(minimise, &QToolButton::clicked, window_, &QWidget::showMinimized);
    connect(close, &QToolButton::clicked, this, &TitleBar::CloseRequested);

    setStyleSheet(QStringLiteral(
        "QLabel#lbCaption { color: #f2f5fa; }"
        "QToolButton { color: #e8edf5; border: none; border-radius: 3px; font-size: 13px; }"
        "QToolButton:hover { background: rgba(255,255,255,0.18); }"
        "QToolButton#btnCaptionClose:hover { background: #d9463c; }"));
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x3b, 0x4f, 0x6b));
    gradient.setColorAt(1, QColor(0x2a, 0x3a, 0x52));
    painter.fillRect(rect(), gradient);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - window_->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) window_->move(event->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}
