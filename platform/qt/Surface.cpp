#include "platform/qt/Surface.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent)
{
    // Every paint covers its whole dirty box, so the system need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    InstallSurfaceAccessibility();
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0 || !FWindow)
        return;
    QPainter painter(this);
    TPaintStruct paint{nullptr, event->rect(), &painter};
    // The toolkit paints the window into one image of the window's size and shows that: when the dirty
    // part is one box, all of it is painted anew, and what a control reads back there is what it drew.
    if (QImage* image = WindowImage(painter); image && event->region().rectCount() == 1) {
        paint.WindowImage = image;
        paint.WindowOffset = mapTo(window(), QPoint());
    }
    TMessage message{WM_PAINT, 0, reinterpret_cast<intptr_t>(&paint), 0};
    FWindow->Send(message);
}

QImage* SurfaceWidget::WindowImage(QPainter& painter) const
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    // Only an image exactly of the window's size in device pixels is the window's own. The window is
    // opaque: in either format every pixel holds its colour as it is.
    const qreal ratio = image->devicePixelRatio();
    const bool opaqueFormat = image->format() == QImage::Format_RGB32
                              || image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!opaqueFormat || image->size() != window()->size() * ratio)
        return nullptr;
    return image;
}

void SurfaceWidget::SendMouse(uint32_t number, QMouseEvent* event)
{
    if (!FWindow)
        return;
    const QPoint at = event->position().toPoint();
    TMessage message{number, static_cast<intptr_t>(ShiftStateOf(event->modifiers(), event->buttons())),
                     MakePointParam(at.x(), at.y()), 0};
    FWindow->Send(message);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    SendMouse(WM_MOUSEMOVE, event);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONDOWN, event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONUP, event);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONDBLCLK, event);
}

void SurfaceWidget::enterEvent(QEnterEvent* event)
{
    if (!FWindow)
        return;
    const QPoint at = event->position().toPoint();
    // A pointer that comes into a window right over a child window enters every window on the way down,
    // and the innermost one gets its own enter. Taken as a move here, it would make this window the
    // control under the pointer for a moment and send the control that really is under it a leave and a
    // new enter: a circle would close its popup and open it again.
    for (QWidget* child = childAt(at); child && child != this; child = child->parentWidget())
        if (dynamic_cast<SurfaceWidget*>(child))
            return;
    TMessage message{WM_MOUSEMOVE, 0, MakePointParam(at.x(), at.y()), 0};
    FWindow->Send(message);
}

void SurfaceWidget::leaveEvent(QEvent*)
{
    if (!FWindow)
        return;
    TMessage message{WM_MOUSELEAVE, 0, 0, 0};
    FWindow->Send(message);
}

void SurfaceWidget::focusInEvent(QFocusEvent*) {}

void SurfaceWidget::focusOutEvent(QFocusEvent*) {}

namespace {
class SurfaceHandleImpl : public WidgetHandle<SurfaceHandle, SurfaceWidget> {
public:
    explicit SurfaceHandleImpl(MessageSink& sink) : WidgetHandle(sink, new SurfaceWidget) { Typed()->SetWindow(this); }
    ~SurfaceHandleImpl() override
    {
        if (Typed())
            Typed()->SetWindow(nullptr);
    }
    // Panels keep their place in the tab order but don't take the focus by a click.
    void SetTabStop(bool tabStop) override
    {
        if (Typed())
            Typed()->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
    }

protected:
    bool Translate(QEvent*) override { return false; }
};
} // namespace

std::unique_ptr<SurfaceHandle> CreateSurfaceHandle(MessageSink& sink)
{
    return std::make_unique<SurfaceHandleImpl>(sink);
}
