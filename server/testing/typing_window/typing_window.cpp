// velk_typing_window: the smallest program a test can drive on a virtual screen. One edit in
// a window titled "打字窗口"; while text is typed the title reads "打字窗口 - <text>", and
// Return prints the text on standard output and ends the program with 0.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("请输入文字，回车结束：")));
  auto* edit = new QLineEdit;
  layout->addWidget(edit);
  const QString title = QStringLiteral("打字窗口");
  window.setWindowTitle(title);
  QObject::connect(edit, &QLineEdit::textChanged, [&](const QString& text) {
    window.setWindowTitle(text.isEmpty() ? title : title + QStringLiteral(" - ") + text);
  });
  QObject::connect(edit, &QLineEdit::returnPressed, [&] {
    std::printf("%s\n", edit->text().toUtf8().constData());
    std::fflush(stdout);
    app.quit();
  });
  window.resize(420, 120);
  window.show();
  return app.exec();
}
