;; wasm check(n: I64) -> I64
;; wasm check_void(n: I64) -> None
;; error DeepError 101
;; error ParseError 100
(module
  (type (;0;) (func (param i32) (result i32)))
  (type (;1;) (func (param i64) (result i64)))
  (type (;2;) (func (param i64)))
  (func (;0;) (type 0) (param i32) (result i32)
    (local i32 i32)
    global.get 0
    local.tee 1
    local.get 0
    i32.add
    global.set 0
    global.get 0
    memory.size
    i32.const 65536
    i32.mul
    i32.sub
    local.tee 2
    i32.const 0
    i32.gt_s
    if  ;; label = @1
      local.get 2
      i32.const 65535
      i32.add
      i32.const 65536
      i32.div_u
      memory.grow
      drop
    end
    local.get 1)
  (func (;1;) (type 1) (param i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 4
      global.set 2
      i32.const 1
      global.set 1
      i64.const 0
      return
    end
    local.get 0
    i64.const 1
    i64.eq
    if  ;; label = @1
      i32.const 0
      global.set 2
      i32.const 100
      global.set 1
      i64.const 0
      return
    end
    local.get 0
    i64.const 2
    i64.eq
    if  ;; label = @1
      i32.const 16
      global.set 2
      i32.const 101
      global.set 1
      i64.const 0
      return
    end
    local.get 0
    i64.const 3
    i64.ne
    i32.eqz
    if  ;; label = @1
      i32.const 0
      global.set 2
      i32.const 6
      global.set 1
      i64.const 0
      return
    end
    local.get 0
    return
    i64.const 0)
  (func (;2;) (type 2) (param i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    i64.const 100
    i64.gt_s
    if  ;; label = @1
      i32.const 0
      global.set 2
      i32.const 7
      global.set 1
      return
    end)
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 24))
  (global (;1;) (mut i32) (i32.const 0))
  (global (;2;) (mut i32) (i32.const 0))
  (global (;3;) (mut i32) (i32.const 0))
  (global (;4;) i32 (i32.const 1))
  (export "check" (func 1))
  (export "check_void" (func 2))
  (export "memory" (memory 0))
  (export "__alloc" (func 0))
  (export "__heap_ptr" (global 0))
  (export "__err_code" (global 1))
  (export "__err_msg" (global 2))
  (export "__ovf" (global 3))
  (export "__norva_abi" (global 4))
  (data (;0;) (i32.const 0) "\00\00\00\00\08\00\00\00negative\04\00\00\00deep"))
