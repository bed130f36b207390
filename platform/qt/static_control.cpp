// Static controls: a text, or a picture of a bitmap resource. They take no
// input; a click falls through to the dialog's client area.
#include <QImage>
#include <QPainter>

#include "platform/qt/controls.h"
#include "platform/qt/theme.h"
#include "platform/resources.h"
#include "platform/static.h"

namespace {
// When the device pixel ratio is at least this and a double-size bitmap was loaded, that one is
// drawn: a ratio of 1.25 keeps the plain picture, 2.0 takes the double one.
constexpr double kDoubleImageRatio = 1.5;

// Decodes the module's resource of this type and number by its own header into 32-bit RGB; the
// image is null when the resource is missing, empty, too large for an int size or undecodable.
QImage LoadImage(LPCWSTR type, WORD id) {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  const auto* bytes = static_cast<const uchar*>(LoadResource(nullptr, resource));
  const DWORD size = SizeofResource(nullptr, resource);
  QImage image;
  if (bytes == nullptr || size == 0 || size > INT_MAX ||
      !image.loadFromData(bytes, static_cast<int>(size)))
    return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

class StaticWidget : public ControlWidget {
 public:
  StaticWidget(QWidget* parent, DWORD style, WORD bitmapId) : ControlWidget(parent, style) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Text statics keep no image; their text is read from the window record at each paint.
    if ((style & SS_TYPEMASK) != SS_BITMAP) return;
    image_ = LoadImage(RT_BITMAP, bitmapId);
    const QImage twice = LoadImage(RT_BITMAP_DOUBLE, bitmapId);
    // The double bitmap is kept only when both of its sides are exactly twice the plain one's
    // (64x32 for 32x16); otherwise painting uses the plain one.
    if (!image_.isNull() && twice.size() == image_.size() * 2) doubleImage_ = twice;
  }

  // A picture takes its bitmap's size.
  QSize NaturalSize(QSize area) const {
    return (Style() & SS_TYPEMASK) == SS_BITMAP ? image_.size() : area;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if ((Style() & SS_TYPEMASK) == SS_BITMAP) return PaintImage(painter);
    const Window* record = LookUpWindow(Handle());
    if (record == nullptr) return;
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    switch (Style() & SS_TYPEMASK) {
      case SS_CENTER: flags |= Qt::AlignHCenter; break;
      case SS_RIGHT: flags |= Qt::AlignRight; break;
      default: flags |= Qt::AlignLeft; break;
    }
    // Without SS_NOPREFIX, an ampersand underlines the character after it.
    if (!(Style() & SS_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    painter.setPen(SurfaceText());
    painter.drawText(rect(), flags, QString::fromStdU16String(record->title));
  }

 private:
  void PaintImage(QPainter& painter) {
    if (image_.isNull()) return;
    const bool dense = devicePixelRatioF() >= kDoubleImageRatio && !doubleImage_.isNull();
    const QImage& picture = dense ? doubleImage_ : image_;
    // Pictures are drawn for a white ground; by night they are recoloured
    // once for the night's.
    if (NightScheme() && (shown_.isNull() || shownFrom_ != &picture)) {
      shown_ = ForScheme(picture, SurfaceGround());
      shownFrom_ = &picture;
    }
    // The double picture is drawn into the plain one's size, so it covers the same logical area at
    // twice the pixel density.
    painter.drawImage(QRect(QPoint(0, 0), image_.size()), NightScheme() ? shown_ : picture);
  }

  QImage image_;
  QImage doubleImage_;
  QImage shown_;  // the picture as the night shows it
  const QImage* shownFrom_ = nullptr;
};

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefControlProc(window, message, wParam, lParam);
}
}  // namespace

HWND CreateStaticControl(const ControlSetup& setup) {
  // For a picture, the control's size is its bitmap's pixel size rather than the area given in the
  // setup.
  auto* widget = new StaticWidget(nullptr, setup.layout.style, setup.layout.resourceId);
  return AddControl(setup, u"STATIC", StaticProc, widget, widget->NaturalSize(setup.area.size()));
}
