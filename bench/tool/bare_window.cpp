// The reference for bench_start: a bare Qt window of the main window's size whose one label
// changes every 100 ms, nothing of this project in it. Whatever it costs on a host is the
// toolkit's own floor there.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    window.resize(1369, 760);
    QLabel label(&window);
    label.setGeometry(10, 10, 200, 30);
    QTimer tick;
    int n = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { label.setText(QString::number(++n)); });
    tick.start(100);
    window.show();
    return QApplication::exec();
}
