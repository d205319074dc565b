#pragma once

#include <QObject>

namespace halvex {

// Ends every event loop of the application at the first paint event of the object it watches,
// after writing a line to standard output: kFirstPaintLine, then the processor time the process
// has used so far in microseconds. The start-up benchmark times a program to its first painted
// window by waiting for that line.
class FirstPaintExit final : public QObject {
public:
    static constexpr char kFirstPaintLine[] = "first paint ";
    // The environment variable that asks a program to end so.
    static constexpr char kEnvironmentVariable[] = "HALVEX_QUIT_WHEN_PAINTED";

    explicit FirstPaintExit(QObject &watched);

    // Watches `window` when the environment asks for it; the filter lives as long as the window.
    static void InstallIfAsked(QObject &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};

} // namespace halvex
