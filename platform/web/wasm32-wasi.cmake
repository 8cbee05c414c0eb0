# WebAssembly (wasm32-wasi) with Debian's clang-16, lld-16, wasi-libc and
# LLVM 16's libc++ for wasm32 (libc++-16-dev-wasm32, libc++abi-16-dev-wasm32).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

set(VELMORA_WASM_LLVM /usr/lib/llvm-16)
set(CMAKE_CXX_FLAGS_INIT
    "-fno-exceptions -nostdinc++ -isystem ${VELMORA_WASM_LLVM}/include/wasm32-wasi/c++/v1")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -Wno-unused-command-line-argument -nostdlib++ -L${VELMORA_WASM_LLVM}/lib/wasm32-wasi -lc++ -lc++abi")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
