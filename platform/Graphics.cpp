/*
 * Maps colour values to Qt colours and wraps QPainter drawing in a canvas with pen, brush and
 * font, plus the bitmap and picture objects drawn on it. A TCanvas paints either through a painter
 * lent by its owner (AttachSurface) or through one it opens itself on an attached image, and
 * closes its own painter whenever the image is about to be read, replaced or resized. TBitmap owns
 * an RGB32 image and a canvas attached to it. TPicture holds one graphic, made by class name
 * through a registry of factories, and turns change notifications from its graphic into its own.
 * Fonts, graphics and pictures report each real change through OnChange.
 */
#include "platform/Graphics.h"

#include "platform/qt/ProgramFonts.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdlib>

namespace {
// The system colours, as a current desktop shows them, 0x00BBGGRR. Fixed rather than taken from the
// desktop theme, so that every drawing rule has one exact answer.
constexpr std::array<TColor, 25> SystemColors = {
    0xC8C8C8, // scroll bar
    0x000000, // desktop background
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window background
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application work space
    0xD77800, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // tooltip text
    0xE1FFFF, // tooltip background
};

// A function-local static, so registrations made from static initializers in any file find the
// table already built.
QHash<QString, TGraphicFactory>& GraphicRegistry()
{
    static QHash<QString, TGraphicFactory> registry;
    return registry;
}

QRect ToQRect(const TRect& box) { return QRect(box.Left, box.Top, box.Width(), box.Height()); }
} // namespace

// A non-negative colour is plain 0x00BBGGRR and loses its top byte. A negative one names a system
// colour by its low byte: a value whose low byte is 5 gives the sixth entry of the table, and a
// low byte past the table's end gives clBlack.
TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color & 0x00FFFFFF;
    const auto index = static_cast<size_t>(static_cast<uint32_t>(color) & 0xFF);
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
}

// Red sits in the low byte, so 0x0000FF becomes QColor(255, 0, 0).
QColor ColorToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The inverse of ColorToQColor for the RGB part; alpha is dropped.
TColor QColorToColor(const QColor& color)
{
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TFont::TFont() = default;

// Each setter leaves OnChange unfired when the value does not change.
void TFont::SetCharset(int charset)
{
    if (charset == FCharset)
        return;
    FCharset = charset;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == FHeight)
        return;
    FHeight = height;
    Changed();
}

// An empty name is ignored, so the font always keeps a face name.
void TFont::SetName(const QString& name)
{
    if (name == FName || name.isEmpty())
        return;
    FName = name;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == FPitch)
        return;
    FPitch = pitch;
    Changed();
}

namespace {
// Multiplies and divides, rounding halves away from zero, as the system's font sizing does.
int MulDiv(int number, int numerator, int denominator)
{
    // Counted in 64 bits so that the product cannot overflow an int. C++ division truncates toward
    // zero, so adding or subtracting half the denominator first rounds halves away from zero.
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}
} // namespace

// Height is negative for a character height, hence the negation. Example at 96 pixels per inch
// with height -11: MulDiv(-11, 72, 96) = (-792 - 48) / 96 = -8, so the size is 8 points.
int TFont::Size() const
{
    return -MulDiv(FHeight, 72, ScreenPixelsPerInch());
}

void TFont::SetSize(int points)
{
    // Example at 96 pixels per inch: 8 points gives MulDiv(8, 96, 72) = (768 + 36) / 72 = 11,
    // stored as height -11.
    SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

// A source that is not a font goes to the base class. An identical font leaves OnChange unfired;
// otherwise all fields are copied and OnChange fires once.
void TFont::Assign(const TPersistent* source)
{
    auto* font = qobject_cast<const TFont*>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    if (font->FCharset == FCharset && font->FColor == FColor && font->FHeight == FHeight && font->FName == FName
        && font->FPitch == FPitch && font->FStyle == FStyle)
        return;
    FCharset = font->FCharset;
    FColor = font->FColor;
    FHeight = font->FHeight;
    FName = font->FName;
    FPitch = font->FPitch;
    FStyle = font->FStyle;
    Changed();
}

QFont TFont::ToQFont() const
{
    // The faces the program loads for itself may still be loading; a font resolved before they are in
    // would measure every text with the stand-in's widths.
    ProgramFonts::AwaitLoaded();
    QFont font(FName);
    // Only a fixed pitch asks for a monospace fallback; every other pitch falls back to sans
    // serif.
    font.setStyleHint(FPitch == fpFixed ? QFont::Monospace : QFont::SansSerif);
    // A negative height is the character height; a positive one the cell height, which includes the
    // internal leading (about a fifth of it for the fonts in use).
    const int pixels = FHeight < 0 ? -FHeight : (FHeight > 0 ? std::max(1, FHeight * 4 / 5) : 11);
    font.setPixelSize(pixels);
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    return font;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPen::Assign(const TPersistent* source)
{
    auto* pen = qobject_cast<const TPen*>(source);
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    FColor = pen->FColor;
    FStyle = pen->FStyle;
    FWidth = pen->FWidth;
}

// Giving a clear brush a colour makes it solid, so the colour is seen at the next fill.
void TBrush::SetColor(TColor color)
{
    FColor = color;
    if (FStyle == bsClear)
        FStyle = bsSolid;
}

void TBrush::Assign(const TPersistent* source)
{
    auto* brush = qobject_cast<const TBrush*>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    FColor = brush->FColor;
    FStyle = brush->FStyle;
}

TCanvas::TCanvas() : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas()
{
    ReleasePainter();
}

// The lent painter is owned by the caller and is only borrowed here. The origin is where this
// canvas's (0, 0) lies in the image; Pixel and Grab add it.
void TCanvas::AttachSurface(QPainter* painter, QImage* image, QPoint origin)
{
    // Any painter this canvas opened on its previous image is closed first.
    ReleasePainter();
    FExternalPainter = painter;
    FImage = image;
    FOrigin = origin;
}

void TCanvas::AttachImage(QImage* image)
{
    ReleasePainter();
    FExternalPainter = nullptr;
    FImage = image;
    FOrigin = QPoint();
}

void TCanvas::Detach()
{
    ReleasePainter();
    FExternalPainter = nullptr;
    FImage = nullptr;
}

// The lent painter wins. Otherwise a painter is opened on the image the first time it is needed
// and reused until released. Antialiasing is off so that drawing lands on whole pixels.
QPainter& TCanvas::Painter() const
{
    if (FExternalPainter)
        return *FExternalPainter;
    if (!FImage)
        throw Exception(QStringLiteral("Canvas does not allow drawing"));
    if (!FOwnPainter) {
        FOwnPainter = std::make_unique<QPainter>(FImage);
        FOwnPainter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *FOwnPainter;
}

// Destroying the own painter ends painting on the image. This must happen before the image is read
// raw, replaced or destroyed. A lent painter is left untouched.
void TCanvas::ReleasePainter() const
{
    FOwnPainter.reset();
}

// Right and bottom are exclusive. Example: left 0, right 10 fills columns 0 to 9 and frames
// columns 0 and 9. The fill comes first so the frame lies on top of it.
void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    QPainter& painter = Painter();
    const QRect box(left, top, right - left, bottom - top);
    if (FBrush->Style() != bsClear)
        painter.fillRect(box, ColorToQColor(FBrush->Color()));
    if (FPen->Style() == psClear)
        return;
    if (FPen->Style() == psSolid && FPen->Width() == 1) {
        // A one-pixel frame on the box's outermost rows and columns.
        const QColor pen = ColorToQColor(FPen->Color());
        painter.fillRect(QRect(left, top, box.width(), 1), pen);
        painter.fillRect(QRect(left, bottom - 1, box.width(), 1), pen);
        painter.fillRect(QRect(left, top, 1, box.height()), pen);
        painter.fillRect(QRect(right - 1, top, 1, box.height()), pen);
        return;
    }
    QPainterPath path;
    // The half-pixel inset puts the stroke's centre on the outermost pixels' centres, so a width-1
    // line covers the same pixels as the solid case above.
    path.addRect(QRectF(left + 0.5, top + 0.5, box.width() - 1, box.height() - 1));
    StrokeOutline(painter, path);
}

// A width of 1 becomes Qt's cosmetic width 0, a one-device-pixel hairline; wider pens keep their
// width in device pixels.
void TCanvas::StrokeOutline(QPainter& painter, const QPainterPath& path) const
{
    if (FPen->Style() == psClear)
        return;
    QPen pen(ColorToQColor(FPen->Color()));
    pen.setCosmetic(true);
    pen.setWidth(FPen->Width() == 1 ? 0 : FPen->Width());
    // On a screen of several device pixels per point the line keeps its width in points, as the shapes
    // it outlines keep their size.
    if (DeviceScale() > 1) {
        pen.setCosmetic(false);
        pen.setWidth(FPen->Width());
    }
    switch (FPen->Style()) {
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    // The pen, brush and hints are set inside save and restore, so the canvas's painter comes back
    // as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(path);
    painter.restore();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    if (right <= left || bottom <= top)
        return;
    QPainter& painter = Painter();
    const int width = right - left;
    const int height = bottom - top;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (FBrush->Style() != bsClear) {
        QPainterPath fill;
        // The corner sizes are full ellipse extents, and Qt takes radii, hence the halving.
        fill.addRoundedRect(QRectF(left, top, width, height), cornerWidth / 2.0, cornerHeight / 2.0);
        painter.fillPath(fill, ColorToQColor(FBrush->Color()));
    }
    // The painter is restored before stroking because StrokeOutline saves and sets its own state.
    painter.restore();
    QPainterPath outline;
    outline.addRoundedRect(QRectF(left + 0.5, top + 0.5, width - 1, height - 1), cornerWidth / 2.0, cornerHeight / 2.0);
    StrokeOutline(painter, outline);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    QPainter& painter = Painter();
    const int width = right - left;
    const int height = bottom - top;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (FBrush->Style() != bsClear) {
        QPainterPath fill;
        fill.addEllipse(QRectF(left, top, width, height));
        painter.fillPath(fill, ColorToQColor(FBrush->Color()));
    }
    painter.restore();
    QPainterPath outline;
    outline.addEllipse(QRectF(left + 0.5, top + 0.5, width - 1, height - 1));
    StrokeOutline(painter, outline);
}

void TCanvas::FillRect(const TRect& box)
{
    if (box.IsEmpty() || FBrush->Style() == bsClear)
        return;
    Painter().fillRect(ToQRect(box), ColorToQColor(FBrush->Color()));
}

// The frame is drawn with the brush colour, not the pen, one pixel wide on the box's outermost
// rows and columns.
void TCanvas::FrameRect(const TRect& box)
{
    if (box.IsEmpty())
        return;
    QPainter& painter = Painter();
    const QColor color = ColorToQColor(FBrush->Color());
    painter.fillRect(QRect(box.Left, box.Top, box.Width(), 1), color);
    painter.fillRect(QRect(box.Left, box.Bottom - 1, box.Width(), 1), color);
    painter.fillRect(QRect(box.Left, box.Top, 1, box.Height()), color);
    painter.fillRect(QRect(box.Right - 1, box.Top, 1, box.Height()), color);
}

// y is the top of the text, not its baseline: the text is drawn at y plus the ascent. The
// background box is the text's advance width by the font's line height.
void TCanvas::TextOut(int x, int y, const QString& text)
{
    QPainter& painter = Painter();
    const QFont font = FFont->ToQFont();
    const QFontMetrics metrics(font);
    if (FBrush->Style() != bsClear)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ColorToQColor(FBrush->Color()));
    painter.save();
    painter.setFont(font);
    painter.setPen(ColorToQColor(FFont->Color()));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.restore();
}

void TCanvas::TextRect(const TRect& box, int x, int y, const QString& text)
{
    QPainter& painter = Painter();
    painter.save();
    // The clip is intersected with any existing clip and removed by restore, so the text is cut to
    // the box only for this call.
    painter.setClipRect(ToQRect(box), Qt::IntersectClip);
    TextOut(x, y, text);
    painter.restore();
}

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(FFont->ToQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString&) const
{
    return QFontMetrics(FFont->ToQFont()).height();
}

// With no image, or a point outside it, the result is clNone. Example at ratio 2: the point (3, 4)
// with origin (0, 0) reads device pixel (6, 8).
TColor TCanvas::Pixel(int x, int y) const
{
    if (!FImage)
        return clNone;
    // A surface of a high-density screen holds several device pixels per point: the top-left one of them.
    const qreal ratio = FImage->devicePixelRatio();
    const QPoint at = (FOrigin + QPoint(x, y)) * ratio;
    if (!FImage->rect().contains(at))
        return clNone;
    return QColorToColor(QColor::fromRgb(FImage->pixel(at)));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    QPainter& painter = Painter();
    painter.fillRect(QRect(x, y, 1, 1), ColorToQColor(color));
}

// Only a whole ratio of at least 1 counts. A ratio of 2.0 gives 2, while 1.5 or no image gives 1.
int TCanvas::DeviceScale() const
{
    const qreal ratio = FImage ? FImage->devicePixelRatio() : 1.0;
    const int whole = qRound(ratio);
    return whole >= 1 && qFuzzyCompare(ratio, qreal(whole)) ? whole : 1;
}

QImage TCanvas::Grab(const TRect& box) const
{
    if (!FImage)
        return QImage();
    // In device pixels, with the surface's density, so that it draws back at the same size in points.
    const qreal ratio = FImage->devicePixelRatio();
    // Example: a 10 by 10 box at ratio 2 copies 20 by 20 device pixels, which draws back as 10 by
    // 10 points.
    const QRect points(FOrigin.x() + box.Left, FOrigin.y() + box.Top, box.Width(), box.Height());
    // As RGB32 whatever the surface's format: a window's own image may keep an alpha channel, opaque.
    QImage piece = FImage->copy(QRect(points.topLeft() * ratio, points.size() * ratio)).convertToFormat(QImage::Format_RGB32);
    piece.setDevicePixelRatio(ratio);
    return piece;
}

// An empty box on either side, or no source, draws nothing. The source pixels are grabbed before
// this canvas's painter is taken.
void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceBox)
{
    if (dest.IsEmpty() || sourceBox.IsEmpty() || !source)
        return;
    const QImage piece = source->Grab(sourceBox);
    QPainter& painter = Painter();
    painter.save();
    // Source composition makes the copied pixels replace the destination's rather than blend over
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (dest.Width() == sourceBox.Width() && dest.Height() == sourceBox.Height())
        painter.drawImage(QPoint(dest.Left, dest.Top), piece);
    else
        painter.drawImage(ToQRect(dest), piece);
    painter.restore();
}

// A missing or empty graphic draws nothing. Otherwise the graphic is drawn at its own size with
// its top-left at (x, y).
void TCanvas::Draw(int x, int y, const TGraphic* graphic)
{
    if (graphic && !graphic->Empty())
        graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic* graphic)
{
    if (graphic && !graphic->Empty())
        graphic->Draw(this, dest);
}

void TGraphic::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

namespace {
// A white picture of width x height points at scale device pixels per point.
QImage BlankImage(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(0xFFFFFFFFu);
    return image;
}
} // namespace

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>())
{
    FCanvas->AttachImage(&FImage);
}

TBitmap::~TBitmap()
{
    // Closes the canvas's painter while the image it paints on still exists.
    FCanvas->Detach();
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes are clamped to 0; an unchanged size neither rebuilds the image nor fires
    // OnChange.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    // The open painter belongs to the image about to be replaced, so it is closed first.
    FCanvas->ReleasePainter();
    QImage resized = BlankImage(width, height, FDeviceScale);
    // The old content is kept at the top-left; growing adds white, shrinking crops. A size with a
    // zero side is left blank.
    if (!FImage.isNull() && width > 0 && height > 0) {
        QPainter copy(&resized);
        copy.drawImage(QPoint(0, 0), FImage);
    }
    FImage = resized;
    FCanvas->AttachImage(&FImage);
    Changed();
}

// Changing the scale discards the picture: the bitmap becomes white at the same size in points.
void TBitmap::SetDeviceScale(int scale)
{
    scale = std::max(1, scale);
    if (scale == FDeviceScale)
        return;
    const int width = Width();
    const int height = Height();
    FCanvas->ReleasePainter();
    FDeviceScale = scale;
    FImage = BlankImage(width, height, scale);
    FCanvas->AttachImage(&FImage);
    Changed();
}

// Any painting still open is ended first, so the row holds what was drawn. Rows are RGB32 words,
// the format BlankImage and LoadFromData produce.
uint32_t* TBitmap::ScanLine(int row)
{
    FCanvas->ReleasePainter();
    return reinterpret_cast<uint32_t*>(FImage.scanLine(row));
}

const uint32_t* TBitmap::ScanLine(int row) const
{
    FCanvas->ReleasePainter();
    return reinterpret_cast<const uint32_t*>(FImage.constScanLine(row));
}

// Ends open painting before the image is handed out for reading.
const QImage& TBitmap::Image() const
{
    FCanvas->ReleasePainter();
    return FImage;
}

// Drawn unscaled when the destination has the bitmap's size, otherwise stretched to fill it.
void TBitmap::Draw(TCanvas* canvas, const TRect& dest) const
{
    const QImage& image = Image();
    QPainter& painter = canvas->Painter();
    if (dest.Width() == Width() && dest.Height() == Height())
        painter.drawImage(QPoint(dest.Left, dest.Top), image);
    else
        painter.drawImage(ToQRect(dest), image);
}

void TBitmap::LoadFromData(const QByteArray& data)
{
    QImage image;
    // Only BMP data is read. A failed load throws before any state changes, so the old image
    // stays.
    if (!image.loadFromData(data, "BMP"))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    FCanvas->ReleasePainter();
    // Converted to RGB32 so ScanLine rows keep one layout; loaded data is taken at one device
    // pixel per point.
    FImage = image.convertToFormat(QImage::Format_RGB32);
    FDeviceScale = 1;
    FCanvas->AttachImage(&FImage);
    Changed();
}

QByteArray TBitmap::SaveToData() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    Image().save(&buffer, "BMP");
    return data;
}

void TBitmap::Assign(const TPersistent* source)
{
    auto* bitmap = qobject_cast<const TBitmap*>(source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    // A source that is not a bitmap goes to TGraphic. Otherwise the image and device scale are
    // copied, the canvas is reattached to the new image, and OnChange fires.
    FCanvas->ReleasePainter();
    FImage = bitmap->Image().copy();
    FDeviceScale = bitmap->FDeviceScale;
    FCanvas->AttachImage(&FImage);
    Changed();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(const TGraphic* graphic)
{
    // Passing null clears the picture; if it is already empty, OnChange stays unfired.
    if (!graphic) {
        if (!FGraphic)
            return;
        FGraphic.reset();
        Changed();
        return;
    }
    // A fresh graphic of the source's class is made from the registry. An unregistered class
    // throws and leaves the current graphic in place.
    std::unique_ptr<TGraphic> copy = CreateGraphic(graphic->ClassName());
    if (!copy)
        throw EInvalidGraphic(QStringLiteral("Unknown picture class '%1'").arg(graphic->ClassName()));
    copy->Assign(graphic);
    // Transparency is copied separately from Assign. OnChange is pointed at this picture so that
    // edits to the graphic reach its owner.
    copy->SetTransparent(graphic->Transparent());
    copy->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    FGraphic = std::move(copy);
    Changed();
}

// Layout: one byte with the class name's length, the Latin-1 name, then the graphic's own data.
// For "TBitmap" that is the byte 7, seven name bytes, then the BMP file.
QByteArray TPicture::Data() const
{
    if (!FGraphic)
        return QByteArray();
    const QByteArray name = FGraphic->ClassName().toLatin1();
    QByteArray data;
    data.append(static_cast<char>(name.size()));
    data.append(name);
    data.append(FGraphic->SaveToData());
    return data;
}

void TPicture::SetData(const QByteArray& data)
{
    // Empty data clears the picture.
    if (data.isEmpty()) {
        SetGraphic(nullptr);
        return;
    }
    // The first byte is the class name's length, so data shorter than that byte plus the name is
    // rejected as truncated.
    const int nameLength = static_cast<unsigned char>(data[0]);
    if (data.size() < 1 + nameLength)
        throw EInvalidGraphic(QStringLiteral("Picture data is truncated"));
    const QString className = QString::fromLatin1(data.mid(1, nameLength));
    std::unique_ptr<TGraphic> graphic = CreateGraphic(className);
    if (!graphic)
        throw EInvalidGraphic(QStringLiteral("Unknown picture class '%1'").arg(className));
    // The new graphic is loaded in full before it replaces the current one, so a throwing load
    // leaves the picture as it was.
    graphic->LoadFromData(data.mid(1 + nameLength));
    graphic->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    FGraphic = std::move(graphic);
    Changed();
}

// A null source clears the picture. A picture copies its graphic, a graphic is copied directly,
// and anything else goes to the base class.
void TPicture::Assign(const TPersistent* source)
{
    if (!source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = qobject_cast<const TPicture*>(source)) {
        SetGraphic(picture->Graphic());
        return;
    }
    if (auto* graphic = qobject_cast<const TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}

// Forwards a change made inside the held graphic as a change of the picture.
void TPicture::GraphicChanged(TObject*)
{
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void RegisterGraphicClass(const QMetaObject& meta, TGraphicFactory factory)
{
    // Keyed by the meta-object's class name, the same name that TGraphic::ClassName is looked up
    // by. A second registration under a name replaces the first.
    GraphicRegistry().insert(QString::fromLatin1(meta.className()), factory);
}

// An unknown class name gives null; the caller owns the new graphic.
std::unique_ptr<TGraphic> CreateGraphic(const QString& className)
{
    auto it = GraphicRegistry().constFind(className);
    if (it == GraphicRegistry().constEnd())
        return nullptr;
    return std::unique_ptr<TGraphic>((*it)());
}

// Runs at static initialization, so TBitmap can be created by name before main starts.
[[maybe_unused]] static const bool TBitmap_registered
    = (RegisterGraphicClass(TBitmap::staticMetaObject, []() -> TGraphic* { return new TBitmap; }), true);
