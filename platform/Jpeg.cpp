#include "platform/Jpeg.h"

#include <QPainter>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <thread>

#include <jerror.h>
#include <jpeglib.h>

namespace {
// Larger pictures are refused rather than decoded, so that hostile data cannot exhaust memory.
constexpr long long MaxPixels = 64LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr Base{};
    std::jmp_buf Escape{};
    char Message[JMSG_LENGTH_MAX]{};
};

// libjpeg's own error_exit ends the process; this one returns to the decoder with the reason.
[[noreturn]] void ExitWithError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Escape, 1);
}

// Warnings mean corrupt or truncated data (libjpeg would pad a truncated file and go on); the picture
// is product data, so anything short of a clean decode is an error.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ExitWithError(info);
}

// The input half of a decoding in libjpeg's buffered-image mode: reads the headers and every scan up
// to the end marker into the coefficient buffer, and allocates the picture. Returns false with the
// reason in errors.Message; the decoder then needs only destroying. Only trivially destructible objects
// live in this frame after setjmp, so that the longjmp from libjpeg is safe.
bool ReadInput(const QByteArray& data, jpeg_decompress_struct& info, ErrorManager& errors, QImage& image)
{
    if (setjmp(errors.Escape))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > MaxPixels) {
        std::snprintf(errors.Message, sizeof errors.Message, "JPEG image of %ux%u pixels is too large",
                      info.image_width, info.image_height);
        return false;
    }
    // Blue, green, red and a fourth byte of 0xFF: the byte order of a 32-bit pixel on this machine.
    info.out_color_space = JCS_EXT_BGRA;
    info.buffered_image = TRUE;
    jpeg_start_decompress(&info);
    while (jpeg_consume_input(&info) != JPEG_REACHED_EOI) {
    }
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.Message, sizeof errors.Message, "Not enough memory for the JPEG image");
        return false;
    }
    return true;
}

// The output half: the inverse transform, upsampling and colour conversion of the complete picture
// (what libjpeg's default decoding gives once it has read every scan), into the rows starting at bits.
// Stops early, returning true, once cancel is set. Same frame rule as ReadInput.
bool WriteOutput(jpeg_decompress_struct& info, ErrorManager& errors, unsigned char* bits, qsizetype bytesPerLine,
                 const std::atomic<bool>& cancel)
{
    if (setjmp(errors.Escape))
        return false;
    jpeg_start_output(&info, info.input_scan_number);
    while (info.output_scanline < info.output_height) {
        if (cancel.load(std::memory_order_relaxed))
            return true;
        JSAMPROW row = bits + static_cast<qsizetype>(info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_output(&info);
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

// One picture's decoder, from its data to its pixels. The constructor runs the input half and raises
// EInvalidGraphic for any fault in the data; Write or Start then runs the output half.
class TJpegDecoder {
public:
    explicit TJpegDecoder(const QByteArray& data)
        : FData(data)
    {
        if (FData.isEmpty())
            throw EInvalidGraphic(QStringLiteral("JPEG error: empty data"));
        FInfo.err = jpeg_std_error(&FErrors.Base);
        FErrors.Base.error_exit = ExitWithError;
        FErrors.Base.emit_message = EmitMessage;
        jpeg_create_decompress(&FInfo);
        if (!ReadInput(FData, FInfo, FErrors, FImage)) {
            jpeg_destroy_decompress(&FInfo);
            ThrowError();
        }
    }

    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;

    // Stops the worker after its current row when the pixels are no longer wanted.
    ~TJpegDecoder()
    {
        FCancel.store(true, std::memory_order_relaxed);
        if (FWorker.joinable())
            FWorker.join();
        jpeg_destroy_decompress(&FInfo);
    }

    // The picture, of its final size; its pixels are complete after Write or Finish.
    QImage& Image() { return FImage; }

    // Writes the pixels on this thread.
    void Write()
    {
        FSucceeded = WriteOutput(FInfo, FErrors, FImage.bits(), FImage.bytesPerLine(), FCancel);
        Check();
    }

    // Writes the pixels on a worker thread. The worker touches nothing but the decoder and the picture's
    // pixel rows, which no one reads before Finish.
    void Start()
    {
        unsigned char* bits = FImage.bits();
        const qsizetype bytesPerLine = FImage.bytesPerLine();
        FWorker = std::thread([this, bits, bytesPerLine] {
            FSucceeded = WriteOutput(FInfo, FErrors, bits, bytesPerLine, FCancel);
        });
    }

    // Waits for the worker's pixels; raises EInvalidGraphic if libjpeg failed on them.
    void Finish()
    {
        FWorker.join();
        Check();
    }

private:
    void Check() const
    {
        if (!FSucceeded)
            ThrowError();
    }
    [[noreturn]] void ThrowError() const
    {
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLatin1(FErrors.Message)));
    }

    QByteArray FData;
    ErrorManager FErrors;
    jpeg_decompress_struct FInfo{};
    QImage FImage;
    std::atomic<bool> FCancel{false};
    bool FSucceeded = false;
    std::thread FWorker;
};

QImage DecodeJpeg(const QByteArray& data)
{
    TJpegDecoder decoder(data);
    decoder.Write();
    return decoder.Image();
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromData(const QByteArray& data)
{
    auto decoder = std::make_unique<TJpegDecoder>(data);
    decoder->Start();
    FDecoder = std::move(decoder);
    FData = data;
    FImage = FDecoder->Image();
    Changed();
}

void TJPEGImage::FinishOutput() const
{
    if (!FDecoder)
        return;
    // The decoder goes whether its pixels came or not, so that a failure is reported once.
    const std::unique_ptr<TJpegDecoder> decoder = std::move(FDecoder);
    decoder->Finish();
}

const QImage& TJPEGImage::Image() const
{
    FinishOutput();
    return FImage;
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& dest) const
{
    const QImage& image = Image();
    QPainter& painter = canvas->Painter();
    if (dest.Width() == image.width() && dest.Height() == image.height()) {
        painter.drawImage(QPoint(dest.Left, dest.Top), image);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), image);
    painter.restore();
}

void TJPEGImage::Assign(const TPersistent* source)
{
    auto* jpeg = qobject_cast<const TJPEGImage*>(source);
    if (!jpeg) {
        TGraphic::Assign(source);
        return;
    }
    const QImage& image = jpeg->Image();
    FDecoder.reset();
    FData = jpeg->FData;
    FImage = image;
    Changed();
}

[[maybe_unused]] static const bool TJPEGImage_registered
    = (RegisterGraphicClass(TJPEGImage::staticMetaObject, []() -> TGraphic* { return new TJPEGImage; }), true);
