#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QPointF;

namespace halvex {

// What a turned font is built from: the height in device pixels and the angle in tenths of a
// degree, with the precision the text needs at that angle. (Qt fonts are Unicode: there is no
// character set to choose.)
struct RotatedFontSpec {
    int height = 0;      // negative: character height in pixels
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int outPrecision = 0; // 7: outline fonts only (turned text)
    int quality = 2;      // proof quality
    QString faceName;     // at most 31 characters
};

// A font turned by an angle, for vertical axis titles. Owns its built font and rebuilds it
// only when the font or the angle really changes.
class CLogFont {
public:
    explicit CLogFont(double dpiY = 96.0);

    // Takes a copy of the font and builds the turned font; nullopt clears both.
    void setLogFont(const std::optional<QFont> &font);
    [[nodiscard]] const std::optional<QFont> &LogFont() const { return m_font; }

    void setRotation(float degrees);
    [[nodiscard]] float Rotation() const { return m_rotation; }

    // The built font, or nullopt when no font is set.
    [[nodiscard]] const std::optional<RotatedFontSpec> &Handle() const { return m_handle; }
    // How often the turned font was built (a rebuild happens only on a real change).
    [[nodiscard]] int buildCount() const { return m_builds; }

    // Draws text with its baseline start at anchor, turned counter-clockwise by the rotation.
    // Without a font the painter's own font is used, unturned.
    void drawText(QPainter &painter, const QPointF &anchor, const QString &text) const;

private:
    void BuildFontHandle();

    double m_dpiY;
    std::optional<QFont> m_font;
    std::optional<RotatedFontSpec> m_handle;
    QFont m_drawFont;
    float m_rotation = 0.0f;
    int m_builds = 0;
};

} // namespace halvex
