#include "app/InputRelay.h"

namespace halvex {
namespace {

InputRelay *g_current = nullptr;

} // namespace

InputRelay *InputRelay::current()
{
    return g_current;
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
