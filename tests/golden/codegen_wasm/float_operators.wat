;; wasm div(a: F64, b: F64) -> F64
;; wasm floordiv(a: F64, b: F64) -> F64
;; wasm mixed(a: I64, b: F64) -> F64
;; wasm mod(a: F64, b: F64) -> F64
;; wasm power(a: F64, b: F64) -> F64
(module
  (type (;0;) (func (param f64 f64) (result f64)))
  (type (;1;) (func (param f64 f64) (result f64)))
  (type (;2;) (func (param f64 f64) (result f64)))
  (type (;3;) (func (param f64 f64) (result f64)))
  (type (;4;) (func (param f64 f64) (result f64)))
  (type (;5;) (func (param i64 f64) (result f64)))
  (import "math" "pow" (func (;0;) (type 0)))
  (func (;1;) (type 1) (param f64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 42
    local.set 41
    local.get 42
    f64.const 0x0p+0 (;=0;)
    f64.eq
    if  ;; label = @1
      unreachable
    end
    local.get 41
    local.get 42
    f64.div
    return
    f64.const 0x0p+0 (;=0;))
  (func (;2;) (type 2) (param f64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 42
    local.set 41
    local.get 42
    f64.const 0x0p+0 (;=0;)
    f64.eq
    if  ;; label = @1
      unreachable
    end
    local.get 41
    i64.reinterpret_f64
    local.set 34
    local.get 42
    i64.reinterpret_f64
    local.set 35
    local.get 34
    i64.const 52
    i64.shr_u
    i64.const 2047
    i64.and
    local.set 36
    local.get 35
    i64.const 52
    i64.shr_u
    i64.const 2047
    i64.and
    local.set 37
    local.get 34
    i64.const 63
    i64.shr_u
    local.set 39
    block (result f64)  ;; label = @1
      local.get 35
      i64.const 1
      i64.shl
      i64.eqz
      local.get 42
      local.get 42
      f64.ne
      i32.or
      local.get 36
      i64.const 2047
      i64.eq
      i32.or
      if  ;; label = @2
        local.get 41
        local.get 42
        f64.mul
        local.get 41
        local.get 42
        f64.mul
        f64.div
        br 1 (;@1;)
      end
      local.get 34
      i64.const 1
      i64.shl
      local.get 35
      i64.const 1
      i64.shl
      i64.le_u
      if  ;; label = @2
        local.get 41
        f64.const 0x0p+0 (;=0;)
        local.get 41
        f64.mul
        local.get 34
        i64.const 1
        i64.shl
        local.get 35
        i64.const 1
        i64.shl
        i64.ne
        select
        br 1 (;@1;)
      end
      local.get 36
      i64.eqz
      if  ;; label = @2
        local.get 34
        i64.const 12
        i64.shl
        local.set 38
        block  ;; label = @3
          loop  ;; label = @4
            local.get 38
            i64.const 63
            i64.shr_u
            i64.eqz
            i32.eqz
            br_if 1 (;@3;)
            local.get 36
            i64.const 1
            i64.sub
            local.set 36
            local.get 38
            i64.const 1
            i64.shl
            local.set 38
            br 0 (;@4;)
          end
        end
        local.get 34
        i64.const 1
        local.get 36
        i64.sub
        i64.shl
        local.set 34
      else
        local.get 34
        i64.const 4503599627370495
        i64.and
        i64.const 4503599627370496
        i64.or
        local.set 34
      end
      local.get 37
      i64.eqz
      if  ;; label = @2
        local.get 35
        i64.const 12
        i64.shl
        local.set 38
        block  ;; label = @3
          loop  ;; label = @4
            local.get 38
            i64.const 63
            i64.shr_u
            i64.eqz
            i32.eqz
            br_if 1 (;@3;)
            local.get 37
            i64.const 1
            i64.sub
            local.set 37
            local.get 38
            i64.const 1
            i64.shl
            local.set 38
            br 0 (;@4;)
          end
        end
        local.get 35
        i64.const 1
        local.get 37
        i64.sub
        i64.shl
        local.set 35
      else
        local.get 35
        i64.const 4503599627370495
        i64.and
        i64.const 4503599627370496
        i64.or
        local.set 35
      end
      block  ;; label = @2
        loop  ;; label = @3
          local.get 36
          local.get 37
          i64.le_s
          br_if 1 (;@2;)
          local.get 34
          local.get 35
          i64.sub
          local.tee 38
          i64.const 0
          i64.ge_s
          if  ;; label = @4
            local.get 38
            i64.eqz
            if  ;; label = @5
              f64.const 0x0p+0 (;=0;)
              local.get 41
              f64.mul
              br 4 (;@1;)
            end
            local.get 38
            local.set 34
          end
          local.get 34
          i64.const 1
          i64.shl
          local.set 34
          local.get 36
          i64.const 1
          i64.sub
          local.set 36
          br 0 (;@3;)
        end
      end
      local.get 34
      local.get 35
      i64.sub
      local.tee 38
      i64.const 0
      i64.ge_s
      if  ;; label = @2
        local.get 38
        i64.eqz
        if  ;; label = @3
          f64.const 0x0p+0 (;=0;)
          local.get 41
          f64.mul
          br 2 (;@1;)
        end
        local.get 38
        local.set 34
      end
      block  ;; label = @2
        loop  ;; label = @3
          local.get 34
          i64.const 52
          i64.shr_u
          i64.eqz
          i32.eqz
          br_if 1 (;@2;)
          local.get 34
          i64.const 1
          i64.shl
          local.set 34
          local.get 36
          i64.const 1
          i64.sub
          local.set 36
          br 0 (;@3;)
        end
      end
      local.get 36
      i64.const 0
      i64.gt_s
      if (result i64)  ;; label = @2
        local.get 34
        i64.const 4503599627370496
        i64.sub
        local.get 36
        i64.const 52
        i64.shl
        i64.or
      else
        local.get 34
        i64.const 1
        local.get 36
        i64.sub
        i64.shr_u
      end
      local.get 39
      i64.const 63
      i64.shl
      i64.or
      f64.reinterpret_i64
    end
    local.set 56
    local.get 41
    local.get 56
    f64.sub
    local.get 42
    f64.div
    local.set 57
    local.get 56
    f64.const 0x0p+0 (;=0;)
    f64.ne
    local.get 42
    f64.const 0x0p+0 (;=0;)
    f64.lt
    local.get 56
    f64.const 0x0p+0 (;=0;)
    f64.lt
    i32.ne
    i32.and
    if  ;; label = @1
      local.get 57
      f64.const 0x1p+0 (;=1;)
      f64.sub
      local.set 57
    end
    local.get 57
    f64.const 0x0p+0 (;=0;)
    f64.ne
    if (result f64)  ;; label = @1
      local.get 57
      f64.floor
      local.set 56
      local.get 56
      f64.const 0x1p+0 (;=1;)
      f64.add
      local.get 56
      local.get 57
      local.get 56
      f64.sub
      f64.const 0x1p-1 (;=0.5;)
      f64.gt
      select
    else
      f64.const 0x0p+0 (;=0;)
      local.get 41
      local.get 42
      f64.div
      f64.copysign
    end
    return
    f64.const 0x0p+0 (;=0;))
  (func (;3;) (type 3) (param f64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 42
    local.set 41
    local.get 42
    f64.const 0x0p+0 (;=0;)
    f64.eq
    if  ;; label = @1
      unreachable
    end
    local.get 41
    i64.reinterpret_f64
    local.set 34
    local.get 42
    i64.reinterpret_f64
    local.set 35
    local.get 34
    i64.const 52
    i64.shr_u
    i64.const 2047
    i64.and
    local.set 36
    local.get 35
    i64.const 52
    i64.shr_u
    i64.const 2047
    i64.and
    local.set 37
    local.get 34
    i64.const 63
    i64.shr_u
    local.set 39
    block (result f64)  ;; label = @1
      local.get 35
      i64.const 1
      i64.shl
      i64.eqz
      local.get 42
      local.get 42
      f64.ne
      i32.or
      local.get 36
      i64.const 2047
      i64.eq
      i32.or
      if  ;; label = @2
        local.get 41
        local.get 42
        f64.mul
        local.get 41
        local.get 42
        f64.mul
        f64.div
        br 1 (;@1;)
      end
      local.get 34
      i64.const 1
      i64.shl
      local.get 35
      i64.const 1
      i64.shl
      i64.le_u
      if  ;; label = @2
        local.get 41
        f64.const 0x0p+0 (;=0;)
        local.get 41
        f64.mul
        local.get 34
        i64.const 1
        i64.shl
        local.get 35
        i64.const 1
        i64.shl
        i64.ne
        select
        br 1 (;@1;)
      end
      local.get 36
      i64.eqz
      if  ;; label = @2
        local.get 34
        i64.const 12
        i64.shl
        local.set 38
        block  ;; label = @3
          loop  ;; label = @4
            local.get 38
            i64.const 63
            i64.shr_u
            i64.eqz
            i32.eqz
            br_if 1 (;@3;)
            local.get 36
            i64.const 1
            i64.sub
            local.set 36
            local.get 38
            i64.const 1
            i64.shl
            local.set 38
            br 0 (;@4;)
          end
        end
        local.get 34
        i64.const 1
        local.get 36
        i64.sub
        i64.shl
        local.set 34
      else
        local.get 34
        i64.const 4503599627370495
        i64.and
        i64.const 4503599627370496
        i64.or
        local.set 34
      end
      local.get 37
      i64.eqz
      if  ;; label = @2
        local.get 35
        i64.const 12
        i64.shl
        local.set 38
        block  ;; label = @3
          loop  ;; label = @4
            local.get 38
            i64.const 63
            i64.shr_u
            i64.eqz
            i32.eqz
            br_if 1 (;@3;)
            local.get 37
            i64.const 1
            i64.sub
            local.set 37
            local.get 38
            i64.const 1
            i64.shl
            local.set 38
            br 0 (;@4;)
          end
        end
        local.get 35
        i64.const 1
        local.get 37
        i64.sub
        i64.shl
        local.set 35
      else
        local.get 35
        i64.const 4503599627370495
        i64.and
        i64.const 4503599627370496
        i64.or
        local.set 35
      end
      block  ;; label = @2
        loop  ;; label = @3
          local.get 36
          local.get 37
          i64.le_s
          br_if 1 (;@2;)
          local.get 34
          local.get 35
          i64.sub
          local.tee 38
          i64.const 0
          i64.ge_s
          if  ;; label = @4
            local.get 38
            i64.eqz
            if  ;; label = @5
              f64.const 0x0p+0 (;=0;)
              local.get 41
              f64.mul
              br 4 (;@1;)
            end
            local.get 38
            local.set 34
          end
          local.get 34
          i64.const 1
          i64.shl
          local.set 34
          local.get 36
          i64.const 1
          i64.sub
          local.set 36
          br 0 (;@3;)
        end
      end
      local.get 34
      local.get 35
      i64.sub
      local.tee 38
      i64.const 0
      i64.ge_s
      if  ;; label = @2
        local.get 38
        i64.eqz
        if  ;; label = @3
          f64.const 0x0p+0 (;=0;)
          local.get 41
          f64.mul
          br 2 (;@1;)
        end
        local.get 38
        local.set 34
      end
      block  ;; label = @2
        loop  ;; label = @3
          local.get 34
          i64.const 52
          i64.shr_u
          i64.eqz
          i32.eqz
          br_if 1 (;@2;)
          local.get 34
          i64.const 1
          i64.shl
          local.set 34
          local.get 36
          i64.const 1
          i64.sub
          local.set 36
          br 0 (;@3;)
        end
      end
      local.get 36
      i64.const 0
      i64.gt_s
      if (result i64)  ;; label = @2
        local.get 34
        i64.const 4503599627370496
        i64.sub
        local.get 36
        i64.const 52
        i64.shl
        i64.or
      else
        local.get 34
        i64.const 1
        local.get 36
        i64.sub
        i64.shr_u
      end
      local.get 39
      i64.const 63
      i64.shl
      i64.or
      f64.reinterpret_i64
    end
    local.set 56
    local.get 56
    f64.const 0x0p+0 (;=0;)
    f64.eq
    if (result f64)  ;; label = @1
      f64.const 0x0p+0 (;=0;)
      local.get 42
      f64.copysign
    else
      local.get 56
      local.get 42
      f64.add
      local.get 56
      local.get 42
      f64.const 0x0p+0 (;=0;)
      f64.lt
      local.get 56
      f64.const 0x0p+0 (;=0;)
      f64.lt
      i32.ne
      select
    end
    return
    f64.const 0x0p+0 (;=0;))
  (func (;4;) (type 4) (param f64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 f64)
    local.get 0
    local.get 1
    call 0
    local.tee 56
    local.get 56
    f64.sub
    f64.const 0x0p+0 (;=0;)
    f64.ne
    if  ;; label = @1
      unreachable
    end
    local.get 56
    return
    f64.const 0x0p+0 (;=0;))
  (func (;5;) (type 5) (param i64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    f64.convert_i64_s
    local.get 1
    f64.mul
    f64.const 0x1.921fb54442d18p+1 (;=3.14159;)
    f64.add
    i32.const 1
    f64.convert_i32_s
    f64.sub
    return
    f64.const 0x0p+0 (;=0;))
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) i32 (i32.const 1))
  (export "div" (func 1))
  (export "floordiv" (func 2))
  (export "mod" (func 3))
  (export "power" (func 4))
  (export "mixed" (func 5))
  (export "memory" (memory 0))
  (export "__ovf" (global 0))
  (export "__norva_abi" (global 1)))
