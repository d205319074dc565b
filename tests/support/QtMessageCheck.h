#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <mutex>

namespace halvex {

// Qt warnings a test declared it expects: a warning whose text contains one of these is let
// through; any other warning, critical or fatal message fails the running test.
struct ExpectedQtMessages {
    std::mutex mutex;
    QStringList fragments;
};

inline ExpectedQtMessages &ExpectedQtWarnings()
{
    static ExpectedQtMessages expected;
    return expected;
}

// Declares, for its lifetime, that a Qt warning containing `fragment` is expected.
class ExpectQtWarning {
public:
    explicit ExpectQtWarning(const QString &fragment) : m_fragment(fragment)
    {
        const std::lock_guard<std::mutex> lock(ExpectedQtWarnings().mutex);
        ExpectedQtWarnings().fragments.append(fragment);
    }
    ~ExpectQtWarning()
    {
        const std::lock_guard<std::mutex> lock(ExpectedQtWarnings().mutex);
        ExpectedQtWarnings().fragments.removeOne(m_fragment);
    }
    ExpectQtWarning(const ExpectQtWarning &) = delete;
    ExpectQtWarning &operator=(const ExpectQtWarning &) = delete;

private:
    QString m_fragment;
};

// Qt's own handler, which prints what passes the check.
inline QtMessageHandler &QtDefaultMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Whether a warning is the toolkit's word on the fonts of this machine (a font that lacks a
// script's shaping tables, a family it could not match): which fonts are installed is no fault
// of the program. Most come in the toolkit's font categories; the shaping one in the default.
inline bool IsToolkitFontWarning(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    return category.startsWith(QLatin1String("qt.text.font")) || category == QLatin1String("qt.qpa.fonts")
           || (category == QLatin1String("default") && message.trimmed().startsWith(QLatin1String("OpenType support missing for")));
}

inline void FailOnUnexpectedQtWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        QtDefaultMessageHandler()(type, context, message);
        return;
    }
    // The offscreen platform says so for each window call it has no use for.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (type == QtWarningMsg && IsToolkitFontWarning(context, message)) {
        QtDefaultMessageHandler()(type, context, message);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(ExpectedQtWarnings().mutex);
        for (const QString &fragment : ExpectedQtWarnings().fragments)
            if (message.contains(fragment))
                return;
    }
    ADD_FAILURE() << "unexpected Qt message: " << message.toStdString();
    if (type == QtFatalMsg)
        abort();
}

inline void InstallQtMessageCheck() { QtDefaultMessageHandler() = qInstallMessageHandler(FailOnUnexpectedQtWarning); }

} // namespace halvex
