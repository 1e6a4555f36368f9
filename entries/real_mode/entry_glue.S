/* The far entries of the 16-bit image: the entry table and one stub per
 * slot, plus the stub that the header's jump reaches.
 *
 * A stub is
 *     call EnterDriver     ; near, never returned to
 *     db   bytes           ; the slot's parameter bytes
 *     dw   thunk           ; the code offset of the slot's thunk
 * The stubs and the table come from entry_list.inc, which the build writes
 * from the core's own entry table, so every slot removes exactly the bytes
 * of its parameter list; the core names each thunk
 * (entries/entry_table.cpp).
 *
 * EnterDriver switches to the driver's data segment and its own stack (the
 * host's SS is not the driver's, and the compiled code takes SS = DS),
 * copies the parameter words as they lie to vegadrv16_entry_words, calls
 * the thunk that its stub names and returns to the host with the result in
 * DX:AX, the parameters removed: it moves the host's far return address and
 * DS up over them, so that one far return ends the call. It keeps every
 * other register of the host: the segment registers, SP, BX, CX, SI, DI,
 * BP with the high halves of their 32-bit registers (the compiled code
 * keeps EBX, ESI, EDI and EBP itself), and the flags (the direction flag
 * among them); the high halves of EAX and EDX are lost. The data segment's
 * paragraph is an immediate that the MZ relocation table lists, so the
 * loader fixes it for the load segment.
 *
 * The host's stack when EnterDriver has pushed DS:
 *     SP+0  host DS
 *     SP+2  return into the stub
 *     SP+4  far return address into the host
 *     SP+8  the parameter word pushed last
 */

#define STUB_RETURN 2
#define FAR_RETURN 4
#define HOST_PARAMETERS 8
#define STUB_BYTES 0           /* offsets from the stub's return address */
#define STUB_THUNK 1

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
.macro STUB thunk, bytes
    call EnterDriver
    .byte \bytes
    .word \thunk
.endm
.macro ENTRY_SLOT slot, bytes
vegadrv16_entry_\slot:
    STUB vegadrv16_thunk_\slot, \bytes
.endm
.macro LOAD_ENTRY bytes
    .globl vegadrv16_load_entry
vegadrv16_load_entry:
    STUB vegadrv16_thunk_52, \bytes     /* kLoadEntryCall */
.endm
#include "entry_list.inc"

/* In: the host's stack as above. Out: DX:AX = the result.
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
    movl $vegadrv16_entry_words, %esp   /* no interrupt between these two */

    pushfw
    pushw %es
    pushw %fs
    pushw %gs
    pushl %ecx
    pushw %bx
    pushw %si
    pushw %di
    movw %dx, %es
    cld

    movw host_stack, %si
    movw host_stack + 4, %ds            /* the host's stack */
    movw STUB_RETURN(%si), %bx
    movzbw %cs:STUB_BYTES(%bx), %cx
    addw $HOST_PARAMETERS, %si
    movw $vegadrv16_entry_words, %di
    shrw $1, %cx
    rep movsw
    movw %dx, %ds
    movzwl %cs:STUB_THUNK(%bx), %ecx
    calll *%ecx
    movl %eax, %edx
    shrl $16, %edx

    /* The host's DS and far return address go up by the parameter bytes,
       where one POP and a far return remove them all. */
    movzbw %cs:STUB_BYTES(%bx), %bx
    movw host_stack, %si
    movw host_stack + 4, %es
    movl %es:FAR_RETURN(%si), %ecx
    movl %ecx, %es:FAR_RETURN(%bx,%si)
    movw %es:(%si), %cx
    movw %cx, %es:STUB_RETURN(%bx,%si)
    leaw STUB_RETURN(%bx,%si), %cx
    movw %cx, host_stack

    popw %di
    popw %si
    popw %bx
    popl %ecx
    popw %gs
    popw %fs
    popw %es
    popfw
    lssl host_stack, %esp               /* the host's SS:ESP at once */
    popw %ds
    lret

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
