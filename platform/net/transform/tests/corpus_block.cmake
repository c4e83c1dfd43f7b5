# Builds one reference transform as a freestanding 32-bit code block:
# compiles SRC with the cross compiler at LEVEL, refuses an object with
# relocations (the block must run at any address), and writes the bytes of
# its .text section to OUT.
if(LEVEL STREQUAL "asm")
  set(LEVEL O0)
endif()
execute_process(
  COMMAND ${CC} -${LEVEL} -march=i686 -mno-sse -mno-mmx -ffreestanding -fno-builtin -fno-pic
          -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
          -fno-reorder-blocks-and-partition -fno-tree-loop-distribute-patterns
          -c ${SRC} -o ${OUT}.o
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "compiling ${SRC} at -${LEVEL} failed")
endif()
execute_process(COMMAND ${OBJDUMP} -r ${OUT}.o OUTPUT_VARIABLE relocs RESULT_VARIABLE rc)
if(rc OR relocs MATCHES "RELOCATION RECORDS")
  message(FATAL_ERROR "${SRC} at -${LEVEL} needs relocations:\n${relocs}")
endif()
execute_process(COMMAND ${OBJCOPY} -O binary -j .text ${OUT}.o ${OUT} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "extracting the code of ${SRC} failed")
endif()
