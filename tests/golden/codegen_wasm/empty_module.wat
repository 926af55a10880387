;; admission show: parameter 'x' has no type annotation
(module
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) i32 (i32.const 1))
  (export "memory" (memory 0))
  (export "__ovf" (global 0))
  (export "__norva_abi" (global 1)))
