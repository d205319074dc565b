/*
 * Keeps one process-wide pointer to the last relay constructed, cleared when that relay is
 * destroyed, and counts open QuestionsInARow scopes on it so the relay hears when the last one
 * ends.
 */
#include "app/InputRelay.h"

namespace halvex {
namespace {

InputRelay *g_current = nullptr;

} // namespace

InputRelay *InputRelay::current()
{
    return g_current;
}

InputRelay::QuestionsInARow::QuestionsInARow() : m_relay(current())
{
    if (m_relay)
        ++m_relay->m_questionScopes;
}

InputRelay::QuestionsInARow::~QuestionsInARow()
{
    if (m_relay && --m_relay->m_questionScopes == 0)
        m_relay->questionsInARowEnded();
}

InputRelay::InputRelay(QObject *parent) : QObject(parent)
{
    g_current = this;
}

InputRelay::~InputRelay()
{
    if (g_current == this)
        g_current = nullptr;
}

} // namespace halvex
