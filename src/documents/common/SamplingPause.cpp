/*
 * Ties the host's begin and end of a sampling pause to this object's construction and destruction.
 */
#include "documents/common/SamplingPause.h"

#include "documents/common/DocumentHost.h"

namespace halvex {

SamplingPause::SamplingPause(DocumentHost &main)
    : m_main(main)
{
    m_main.beginSamplingPause();
}

SamplingPause::~SamplingPause()
{
    m_main.endSamplingPause(m_restart);
}

} // namespace halvex
