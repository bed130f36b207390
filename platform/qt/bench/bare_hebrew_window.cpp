// A bare Qt window showing one line of pointed Hebrew in the reader's face,
// at the reader's default size: the baseline that bench/font_start.py
// compares the reader's start with.
//
//   kestro-bare-window [FACE]      (default "Ezra SIL", 16 pixels)
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class HebrewLine : public QWidget {
 public:
  explicit HebrewLine(const QString& face) : font_(face) {
    font_.setPixelSize(16);
    setWindowTitle(QStringLiteral("Bare Hebrew"));
    resize(480, 640);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font_);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral(u"חֹדֶשׁ נִיסָן בָּא וְהָאָבִיב עִמּוֹ"));
  }

 private:
  QFont font_;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  HebrewLine window(QString::fromLocal8Bit(argc > 1 ? argv[1] : "Ezra SIL"));
  window.show();
  return QApplication::exec();
}
