/* The far entries of the 16-bit image: the entry table and one stub per
 * slot, plus the stub that the header's jump reaches.
 *
 * A stub is
 *     mov  ax, slot        ; FFFFh for the load entry
 *     call EnterDriver     ; near
 *     retf bytes           ; the slot's parameter bytes
 * The stubs and the table come from entry_list.inc, which the build writes
 * from the core's own entry table, so every retf removes exactly the bytes
 * of its slot's parameter list.
 *
 * EnterDriver switches to the driver's data segment and its own stack (the
 * host's SS is not the driver's, and the compiled code takes SS = DS), runs
 * the slot through vegadrv16_dispatch and comes back with the result in
 * DX:AX. It keeps every other register of the host: the segment registers,
 * SP, BX, CX, SI, DI, BP with the high halves of their 32-bit registers, and
 * the flags (the direction flag among them); the high halves of EAX and EDX
 * are lost. The data segment's paragraph is an immediate that the MZ
 * relocation table lists, so the loader fixes it for the load segment.
 *
 * The host's stack when EnterDriver has pushed DS:
 *     SP+0  host DS
 *     SP+2  return into the stub
 *     SP+4  far return address into the host
 *     SP+8  the parameter word pushed last
 */

#define LOAD_ENTRY_SLOT 0xFFFF
#define HOST_PARAMETERS 8

    .code16

/* The entry table: 52 code offsets at 40h. */
    .section .entry_table, "a"
.macro ENTRY_SLOT slot, bytes
    .word vegadrv16_entry_\slot
.endm
.macro LOAD_ENTRY bytes
.endm
#include "entry_list.inc"
    .purgem ENTRY_SLOT
    .purgem LOAD_ENTRY

/* The stubs. */
    .section .text.entry_glue, "ax"
.macro ENTRY_SLOT slot, bytes
vegadrv16_entry_\slot:
    movw $\slot, %ax
    call EnterDriver
    lret $\bytes
.endm
.macro LOAD_ENTRY bytes
    .globl vegadrv16_load_entry
vegadrv16_load_entry:
    movw $LOAD_ENTRY_SLOT, %ax
    call EnterDriver
    lret $\bytes
.endm
#include "entry_list.inc"

/* In: AX = slot; the host's stack as above. Out: DX:AX = the result.
 *
 * A host calls on a stack of its own. DOS starts a program on the stack its
 * MZ header names, which is the driver's: arriving on that stack, the image
 * was typed at the prompt (the header's jump led here), so it says what it
 * is and ends with status 1 before anything else runs. */
EnterDriver:
    pushw %ds
    movw %ss, %dx
1:  cmpw $vegadrv16_data_paragraph, %dx
    .pushsection .mz_relocs, "a"
    .word 1b + 2, 0
    .popsection
    je StartedByDos
0:  movw $vegadrv16_data_paragraph, %dx
    .pushsection .mz_relocs, "a"
    .word 0b + 1, 0
    .popsection
    movw %dx, %ds
    movl %esp, host_stack
    movw %ss, host_stack + 4
    movw %dx, %ss
    movl $vegadrv16_stack_top, %esp     /* no interrupt between these two */

    pushfw
    pushw %es
    pushw %fs
    pushw %gs
    pushl %ebx
    pushl %ecx
    pushl %esi
    pushl %edi
    pushl %ebp
    movw %dx, %es
    cld

    movzwl %ax, %eax                    /* slot */
    movw host_stack, %dx
    addw $HOST_PARAMETERS, %dx
    movzwl %dx, %edx                    /* offset of the last parameter word */
    movzwl host_stack + 4, %ecx         /* the host's stack segment */
    calll vegadrv16_dispatch            /* regparm(3): EAX, EDX, ECX */
    movl %eax, %edx
    shrl $16, %edx

    popl %ebp
    popl %edi
    popl %esi
    popl %ecx
    popl %ebx
    popw %gs
    popw %fs
    popw %es
    popfw
    lssl host_stack, %esp               /* the host's SS:ESP at once */
    popw %ds
    ret

/* Started by DOS: DS is the program's PSP, SS the data segment. */
StartedByDos:
    movw %dx, %ds
    movw $vegadrv16_prompt_text, %dx
    movb $0x09, %ah                     /* print the "$"-terminated line */
    int $0x21
    movw $0x4C01, %ax                   /* end with status 1, kStartedAsProgramStatus */
    int $0x21

/* The host's SS:ESP while the driver runs, in the form LSS loads. */
    .section .bss.entry_glue, "aw", @nobits
    .balign 2
host_stack:
    .skip 6

    .section .note.GNU-stack, "", @progbits
