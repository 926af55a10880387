;; wasm annotated(n: I64) -> F64
;; wasm classify(n: I64) -> I64
;; wasm nothing(n: I64) -> None
;; wasm search(n: I64, k: I64) -> I64
;; wasm truthy(x: F64) -> I32
(module
  (type (;0;) (func (param i64) (result i64)))
  (type (;1;) (func (param i64 i64) (result i64)))
  (type (;2;) (func (param i64) (result f64)))
  (type (;3;) (func (param f64) (result i32)))
  (type (;4;) (func (param i64)))
  (func (;0;) (type 0) (param i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i64.const -1
      return
    else
      local.get 0
      i64.const 0
      i64.eq
      if  ;; label = @2
        i64.const 0
        return
      else
        local.get 0
        i64.const 10
        i64.lt_s
        if  ;; label = @3
          i64.const 1
          return
        else
          i64.const 2
          return
        end
      end
    end
    i64.const 0)
  (func (;1;) (type 1) (param i64 i64) (result i64)
    (local i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    i64.const 0
    local.set 2
    block  ;; label = @1
      block  ;; label = @2
        loop  ;; label = @3
          global.get 0
          if  ;; label = @4
            unreachable
          end
          local.get 2
          local.get 0
          i64.lt_s
          i32.eqz
          br_if 1 (;@2;)
          local.get 2
          i64.const 1
          local.set 36
          local.set 35
          local.get 35
          local.get 36
          i64.add
          local.set 37
          local.get 35
          local.get 37
          i64.xor
          local.get 36
          local.get 37
          i64.xor
          i64.and
          i64.const 0
          i64.lt_s
          if  ;; label = @4
            i32.const 1
            global.set 0
          end
          local.get 37
          local.set 2
          local.get 2
          local.get 1
          i64.eq
          if  ;; label = @4
            br 3 (;@1;)
          end
          local.get 2
          i64.const 2
          local.set 36
          local.set 35
          local.get 35
          local.get 36
          i64.rem_s
          local.set 37
          local.get 37
          i64.eqz
          i32.eqz
          local.get 37
          local.get 36
          i64.xor
          i64.const 0
          i64.lt_s
          i32.and
          if  ;; label = @4
            local.get 37
            local.get 36
            i64.add
            local.set 37
          end
          local.get 37
          i64.const 0
          i64.eq
          if  ;; label = @4
            br 1 (;@3;)
          end
          br 0 (;@3;)
        end
      end
      i64.const -1
      return
    end
    local.get 2
    return
    i64.const 0)
  (func (;2;) (type 2) (param i64) (result f64)
    (local f64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    f64.convert_i64_s
    local.set 1
    local.get 1
    i64.const 2
    f64.convert_i64_s
    f64.mul
    local.set 1
    local.get 1
    return
    f64.const 0x0p+0 (;=0;))
  (func (;3;) (type 3) (param f64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    f64.const 0x0p+0 (;=0;)
    f64.ne
    return
    i32.const 0)
  (func (;4;) (type 4) (param i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    nop)
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) i32 (i32.const 1))
  (export "classify" (func 0))
  (export "search" (func 1))
  (export "annotated" (func 2))
  (export "truthy" (func 3))
  (export "nothing" (func 4))
  (export "memory" (memory 0))
  (export "__ovf" (global 0))
  (export "__norva_abi" (global 1)))
