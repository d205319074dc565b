#pragma once

#include "instrument/SerialIo.h"

#include <QByteArrayList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QStringList>

#include <deque>
#include <functional>

namespace halvex::test {

// A SerialIo that plays a script: which devices open, and for each write the chunks that arrive
// after it (reported from the event loop, one chunk each time input is taken; when none is left
// nothing more arrives).
// Every call is recorded in `events` ("open p3", "close p3", "write p3 check\r").
class ScriptedSerialIo final : public SerialIo {
public:
    using Responder = std::function<QByteArrayList(const QString &device, const QByteArray &written)>;

    QSet<QString> openable;
    Responder respond;
    QStringList events;
    bool failReads = false;
    bool hangUp = false; // the next read finds the device gone and closes it

    [[nodiscard]] bool open(const QString &device) override
    {
        events << QStringLiteral("open ") + device;
        if (!m_device.isEmpty() || !openable.contains(device))
            return false;
        m_device = device;
        return true;
    }
    [[nodiscard]] bool close() override
    {
        if (m_device.isEmpty())
            return false;
        events << QStringLiteral("close ") + m_device;
        m_device.clear();
        return true;
    }
    bool write(const QByteArray &bytes) override
    {
        if (m_device.isEmpty())
            return false;
        events << QStringLiteral("write %1 %2").arg(m_device, QString::fromLatin1(bytes));
        m_chunks.clear();
        if (respond) {
            for (const QByteArray &chunk : respond(m_device, bytes))
                m_chunks.push_back(chunk);
        }
        if (!m_chunks.empty() || hangUp || failReads)
            QTimer::singleShot(0, &m_events, [this] { reportInput(); });
        return true;
    }
    ReadStatus takeInput(QByteArray &buffer) override
    {
        if (hangUp && !m_device.isEmpty()) {
            events << QStringLiteral("gone ") + m_device;
            m_device.clear();
            reportGone();
        }
        if (m_device.isEmpty() || failReads)
            return ReadStatus::Failed;
        if (m_chunks.empty())
            return ReadStatus::Nothing;
        buffer.append(m_chunks.front());
        m_chunks.pop_front();
        return ReadStatus::Data;
    }

    [[nodiscard]] bool isOpen() const override { return !m_device.isEmpty(); }

private:
    QString m_device;
    std::deque<QByteArray> m_chunks;
    QObject m_events; // ends the reports still posted when the fake goes
};

} // namespace halvex::test
