;; wasm always(n: I64) -> I64
;; wasm maybe(n: I64) -> I64
(module
  (type (;0;) (func (param i64) (result i64)))
  (type (;1;) (func (param i64) (result i64)))
  (func (;0;) (type 0) (param i64) (result i64)
    (local i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32)
    local.get 0
    i64.const 0
    i64.gt_s
    if  ;; label = @1
      i64.const 1
      local.set 1
      i32.const 1
      local.set 63
    end
    local.get 63
    i32.eqz
    if  ;; label = @1
      unreachable
    end
    local.get 1
    return
    i64.const 0)
  (func (;1;) (type 1) (param i64) (result i64)
    (local i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    i64.const 0
    i64.gt_s
    if  ;; label = @1
      i64.const 1
      local.set 1
    else
      i64.const 2
      local.set 1
    end
    local.get 1
    return
    i64.const 0)
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) i32 (i32.const 1))
  (export "maybe" (func 0))
  (export "always" (func 1))
  (export "memory" (memory 0))
  (export "__ovf" (global 0))
  (export "__norva_abi" (global 1)))
