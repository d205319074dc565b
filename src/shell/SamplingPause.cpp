/*
 * Begins a sampling pause on the main form when it is built, and ends it, passing m_restart, when
 * it is destroyed.
 */
#include "shell/SamplingPause.h"

#include "shell/FrmMain.h"

namespace halvex {

SamplingPause::SamplingPause(FrmMain &main)
    : m_main(main)
{
    m_main.beginSamplingPause();
}

SamplingPause::~SamplingPause()
{
    m_main.endSamplingPause(m_restart);
}

} // namespace halvex
