/*
 * Wraps a picture maker in a QIconEngine so the QIcon that LazyIcon returns calls the maker at its
 * first paint, pixmap, size or size-list request and keeps the result. Every later request uses
 * the kept icon. isNull answers without making the picture when the caller vouched that it exists.
 */
#include "documents/common/LazyIcon.h"

#include <QIconEngine>

#include <utility>

namespace halvex {
namespace {

class LazyIconEngine final : public QIconEngine {
public:
    LazyIconEngine(std::function<QIcon()> make, bool knownPresent)
        : m_make(std::move(make))
        , m_knownPresent(knownPresent)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // With knownPresent the && stops before icon(), so the maker is not run; otherwise this
    // question makes the picture.
    bool isNull() override { return !m_knownPresent && icon().isNull(); }
    QString key() const override { return QStringLiteral("HalvexLazyIcon"); }
    // A copy taken before the picture is made holds its own copy of the maker and makes its own
    // picture; one taken after copies the made icon.
    QIconEngine *clone() const override { return new LazyIconEngine(*this); }

private:
    // Private, so that only clone copies an engine.
    LazyIconEngine(const LazyIconEngine &) = default;

    const QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            // Clearing the maker marks the picture as made, so it runs at most once per engine; a
            // null result stays null and is not retried.
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make; // empty once the picture is made
    bool m_knownPresent;
    QIcon m_icon;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make, bool knownPresent)
{
    return QIcon(new LazyIconEngine(std::move(make), knownPresent));
}

} // namespace halvex
