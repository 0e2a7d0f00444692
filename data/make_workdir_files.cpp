// Makes two files of the working folder at build time: the logo picture
// "KBHLOGO.jpg" and the help "Tarvik_Hilfe.pdf" from its HTML source.
//   make_workdir_files LOGO.jpg HELP-SOURCE.html HELP.pdf

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

// A winding track with its points over a pale ground, and the tool's name.
bool drawLogo(const QString& file) {
  QImage logo(600, 300, QImage::Format_RGB32);
  logo.fill(QColor(236, 242, 230));
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath track(QPointF(40, 250));
  track.cubicTo(120, 60, 220, 280, 300, 150);
  track.cubicTo(380, 30, 480, 220, 560, 60);
  painter.setPen(QPen(QColor(40, 110, 60), 10, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(track);
  painter.setBrush(QColor(200, 60, 40));
  painter.setPen(Qt::NoPen);
  for (qreal at = 0; at <= 1.0; at += 0.125) painter.drawEllipse(track.pointAtPercent(at), 12, 12);
  painter.setPen(QColor(30, 50, 90));
  painter.setFont(QFont(QStringLiteral("Arial"), 64, QFont::Bold));
  painter.drawText(QRect(0, 10, 600, 120), Qt::AlignCenter, QStringLiteral("KBH"));
  painter.setFont(QFont(QStringLiteral("Arial"), 28));
  painter.drawText(QRect(0, 200, 600, 90), Qt::AlignCenter, QStringLiteral("GPX-Track"));
  painter.end();
  return logo.save(file, "JPG", 90);
}

bool writeHelp(const QString& source, const QString& target) {
  QFile html(source);
  if (!html.open(QIODevice::ReadOnly)) return false;
  QTextDocument document;
  document.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
  document.setHtml(QString::fromUtf8(html.readAll()));
  QPdfWriter pdf(target);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setTitle(QStringLiteral("Tarvik – Hilfe"));
  document.print(&pdf);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_workdir_files LOGO.jpg HELP.html HELP.pdf\n");
    return 2;
  }
  if (!drawLogo(QString::fromLocal8Bit(argv[1]))) return 1;
  return writeHelp(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
