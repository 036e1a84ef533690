#pragma once

/** Whether the operating system saves the wide registers across task switches (XCR0): the YMM
    halves for AVX2, and the opmask and ZMM state as well for AVX-512. A processor may offer the
    instructions while a system or hypervisor has them switched off, so a loop compiled for them
    is chosen only where both say yes. False on a processor that is not x86-64. */
bool systemSavesAvxRegisters() noexcept;
bool systemSavesAvx512Registers() noexcept;
